// Runs a program as a user would from a script: standard input not a terminal, its
// standard output and error taken.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace taviro::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  std::string out;
  std::string err;
};

// argv[0] is searched in PATH when it has no slash. The outputs go through files in dir.
ProgramRun RunProgram(const TempDir& dir, std::vector<std::string> argv);

}  // namespace taviro::testing
