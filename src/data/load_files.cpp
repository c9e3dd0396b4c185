#include "data/load_files.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the loading command.
void LoadFiles(App&) {}
void LoadDisk(App&, KeyCode& last_key) { last_key = ' '; }

}  // namespace taviro
