// The " Fichiers " command: loads the result files of one or more disks.
#pragma once

#include <string>
#include <vector>

#include "data/student.hpp"
#include "platform/terminal.hpp"

namespace taviro {

struct Ui;

// What the loading works with: the screen, the student list and where the disk is.
struct LoadContext {
  Ui& ui;
  StudentData& data;
  const std::string& data_prefix;  // prefix of FICGEST.DAT and ELEVnn.DAT
};

// False when the user kept the students already loaded; otherwise the list holds what
// the disks gave, and whoever runs the command chooses again among them (the chosen
// individual and the sample refer to the students of before).
bool LoadFiles(const LoadContext& context);
// One pass over the disk; last_key is set to a blank, then to any key typed.
void LoadDisk(const LoadContext& context, KeyCode& last_key);
// Reads one result file; an accepted student is appended to the list. A refused file
// (missing, not a regular file, too short, no student) leaves nothing.
bool LoadStudent(StudentData& data, const std::string& path);
// Sorts the roster name table code by code, as unsigned bytes.
void SortRosterNames(std::vector<std::string>& names);

}  // namespace taviro
