// The command line: taviro [OPTION]... [DISK]..., after the settings file's options.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "export/export_command.hpp"
#include "platform/files/disk.hpp"
#include "report/destination.hpp"
#include "shell/session_settings.hpp"

namespace taviro {

struct CommandLine {
  // kProgram: the program on the screen. kExport: write the students' results to a file
  // and end, with no screen. kAutomaticRun (--run): the automatic run, with no screen.
  enum class Action { kProgram, kHelp, kVersion, kExport, kAutomaticRun };
  Action action = Action::kProgram;
  std::vector<std::unique_ptr<Disk>> disks;  // in the order given
  Destination printer;                       // the file LPT1, raw, by default
  ExportRequest export_request;              // kExport only
  SessionSettings session;                   // the CHOICE and SAMPLE options
};

// A usage error: one French line naming the argument and the reason.
struct UsageError {
  std::string message;
};

// The command line as it reads, before any file is looked at: the options' values
// parsed, the disks as named.
struct Arguments {
  CommandLine::Action action = CommandLine::Action::kProgram;
  Destination printer;       // the file LPT1, raw, by default
  std::string printer_text;  // --printer's value as given; empty for the default
  std::optional<ExportRequest> export_request;
  SessionSettings session;
  std::vector<std::string> disks;
};

// A settings file's text, and its name as the errors give it.
struct SettingsText {
  std::string file;
  std::string text;
};

// Reads the options with getopt_long; touches no file. The settings file's lines (one long
// option a line, "name = value" or "name", # comments) come first, the command line after
// it, a later value replacing an earlier one; a line whose option does not go with what
// the command line asks (--separator in the settings when no CSV is exported) is left
// out. Usage errors name the option as it was written (an unknown letter in a cluster of
// short options by itself) or the value at fault; a settings line's error names the
// file and the line.
std::variant<Arguments, UsageError> ParseArguments(int argc, char* const argv[],
                                                   const SettingsText* settings = nullptr);
// Looks at what the arguments name: the printer's file (report/destination), the files
// the export replaces, the disks.
std::variant<CommandLine, UsageError> CheckArguments(const Arguments& arguments);
// Both, with the settings file that --config names, none with --no-config, else the
// user's (platform/files/settings_file) when there is one.
std::variant<CommandLine, UsageError> ParseCommandLine(int argc, char* const argv[]);

// The names of the long options: the manual page, --help and the shell completion give
// each of them.
std::vector<std::string> LongOptionNames();

// The texts of --help, which names the folder of the demo disks when there is one, and
// --version (UTF-8).
std::string HelpText(const std::string& demo_folder);
std::string VersionText();

}  // namespace taviro
