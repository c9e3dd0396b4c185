// The " Fichiers " command: loads the result files of one or more disks.
#pragma once

#include <string>
#include <vector>

#include "data/student.hpp"
#include "platform/terminal.hpp"

namespace taviro {

struct App;

void LoadFiles(App& app);
// One pass over the disk; last_key is set to a blank, then to any key typed.
void LoadDisk(App& app, KeyCode& last_key);
// Reads one result file; an accepted student is appended to the list. A refused file
// (missing, not a regular file, too short, no student) leaves nothing.
bool LoadStudent(StudentData& data, const std::string& path);
// Sorts the roster name table code by code, as unsigned bytes.
void SortRosterNames(std::vector<std::string>& names);

}  // namespace taviro
