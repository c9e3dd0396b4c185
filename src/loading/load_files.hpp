// The " Fichiers " command: loads the result files of one or more disks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "loading/disk_pass.hpp"
#include "models/student.hpp"
#include "platform/files/disk.hpp"
#include "platform/terminal/terminal.hpp"

namespace taviro {

struct Ui;

// What the loading works with: the screen, the student list and the disks.
struct LoadContext {
  Ui& ui;
  StudentData& data;
  // The disks named on the command line, read in order with no prompt. With none, the
  // user inserts each disk at a prompt and it is read from data_prefix.
  const std::vector<std::unique_ptr<Disk>>& disks;
  const std::string& data_prefix;  // the folder of the prompted disk, with its slash
};

// False when the user kept the students already loaded; otherwise the list holds what
// the disks gave, and whoever runs the command chooses again among them (the chosen
// individual and the sample refer to the students of before).
bool LoadFiles(const LoadContext& context);
// One pass over a disk that Open found readable, on the screen; last_key is set to a
// blank, then to any key typed.
void LoadDisk(const LoadContext& context, Disk& disk, LoadedFiles& loaded, KeyCode& last_key);
// Sorts the roster name table code by code, as unsigned bytes.
void SortRosterNames(std::vector<std::string>& names);

}  // namespace taviro
