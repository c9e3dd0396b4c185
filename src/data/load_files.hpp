// The " Fichiers " command: loads the result files of one or more disks.
#pragma once

#include "platform/terminal.hpp"

namespace taviro {

struct App;

void LoadFiles(App& app);
// One pass over the disk; last_key is set to a blank, then to any key typed.
void LoadDisk(App& app, KeyCode& last_key);

}  // namespace taviro
