// Runs a program with an argument vector (never through a shell) and takes its
// standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace taviro {

struct ChildResult {
  bool started = false;              // false: the program could not be run (missing)
  int exit_status = -1;              // the exit status, or 128 + the signal that ended it
  std::vector<std::uint8_t> output;  // at most max_output bytes of its standard output
};

// Runs argv[0] (searched in PATH) with the arguments, its standard input empty and its
// standard error discarded, with the environment variables `extra_env` ("NAME=value")
// added to the program's own. Output past max_output is read and dropped.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extra_env, std::size_t max_output);

}  // namespace taviro
