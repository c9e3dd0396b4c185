// The command line: taviro [OPTION]... [DISK]...
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/disk.hpp"
#include "report/destination.hpp"

namespace taviro {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  std::vector<std::unique_ptr<Disk>> disks;  // in the order given
  Destination printer;                       // the file LPT1, raw, by default
};

// A usage error: one French line naming the argument and the reason.
struct UsageError {
  std::string message;
};

std::variant<CommandLine, UsageError> ParseCommandLine(int argc, char* const argv[]);

// The texts of --help and --version (UTF-8).
std::string HelpText();
std::string VersionText();

}  // namespace taviro
