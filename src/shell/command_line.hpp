// The command line: taviro [OPTION]... [DISK]...
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "export/export_command.hpp"
#include "platform/files/disk.hpp"
#include "report/destination.hpp"

namespace taviro {

struct CommandLine {
  // kExport: write the students' results to a file and end, with no screen.
  enum class Action { kRun, kHelp, kVersion, kExport };
  Action action = Action::kRun;
  std::vector<std::unique_ptr<Disk>> disks;  // in the order given
  Destination printer;                       // the file LPT1, raw, by default
  ExportRequest export_request;              // kExport only
};

// A usage error: one French line naming the argument and the reason.
struct UsageError {
  std::string message;
};

// The command line as it reads, before any file is looked at: the options' values
// parsed, the disks as named.
struct Arguments {
  CommandLine::Action action = CommandLine::Action::kRun;
  Destination printer;       // the file LPT1, raw, by default
  std::string printer_text;  // --printer's value as given; empty for the default
  std::optional<ExportRequest> export_request;
  std::vector<std::string> disks;
};

// Reads the options with getopt_long; touches no file. Usage errors name the option as
// it was written (an unknown letter in a cluster of short options by itself) or the
// value at fault.
std::variant<Arguments, UsageError> ParseArguments(int argc, char* const argv[]);
// Looks at what the arguments name: the printer's file (report/destination), the files
// the export replaces, the disks.
std::variant<CommandLine, UsageError> CheckArguments(const Arguments& arguments);
// Both.
std::variant<CommandLine, UsageError> ParseCommandLine(int argc, char* const argv[]);

// The names of the long options: the manual page, --help and the shell completion give
// each of them.
std::vector<std::string> LongOptionNames();

// The texts of --help, which names the folder of the demo disks when there is one, and
// --version (UTF-8).
std::string HelpText(const std::string& demo_folder);
std::string VersionText();

}  // namespace taviro
