// Fuzzes the command line as getopt_long reads it: the input is the arguments, each
// ended by a NUL byte, and the same arguments as a settings file's lines. Only the pure
// parse runs (ParseArguments): no disk or file is looked at.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_check.hpp"
#include "shell/command_line.hpp"

namespace {

// Splits the input into at most 64 arguments, program name included, and parses them by two
// routes: first as settings text under a bare command line, then as the command line itself. Both
// routes go through Parse, and a parse that succeeds has its session checked by CheckSession. A
// usage error on the second route ends the run once its message is checked, since the later checks
// need an Arguments value. Those checks compare the disks, printer and export request with the
// arguments they came from.
constexpr std::size_t kMostArguments = 64;

using Parsed = std::variant<taviro::Arguments, taviro::UsageError>;

Parsed Parse(const std::vector<std::string>& arguments,
             const taviro::SettingsText* settings = nullptr) {
  // getopt_long takes writable char pointers and may reorder them, so each call gets its own
  // copies and the caller's list stays as it was for the next parse and the later checks.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  // argv ends with a null pointer that argc leaves out: two arguments make three entries and an
  // argc of 2.
  argv.push_back(nullptr);
  return taviro::ParseArguments(static_cast<int>(argv.size() - 1), argv.data(), settings);
}

// What the CHOICE and SAMPLE options set stays within the tables' bounds.
void CheckSession(const taviro::SessionSettings& session) {
  using namespace taviro;
  const Selection& selection = session.selection;
  fuzz::Check(selection.filter == kNoFilter ||
                  (selection.filter >= kLowestFilter && selection.filter <= kHighestFilter),
              "the filter is one the filter's table holds");
  for (const Range Selection::*range : {&Selection::year, &Selection::csp, &Selection::level}) {
    fuzz::Check((selection.*range).lo <= (selection.*range).hi, "a range's bounds in order");
  }
  fuzz::Check(!session.automatic.histograms[0], "measures are numbered from 1");
  for (const auto& scale : session.scales) {
    // An absent or automatic scale is skipped: the bounds below apply to fixed ones, where a lower
    // of 4 needs an upper of at least 5.
    if (!scale || scale->automatic) continue;
    fuzz::Check(
        scale->lower >= 0 && scale->lower + 1 <= scale->upper && scale->upper <= kHighestUpper,
        "a scale within the dialog's bounds");
  }
}

bool Same(const Parsed& a, const Parsed& b) {
  // Once the indexes match, std::get on b can take the alternative found in a without throwing.
  if (a.index() != b.index()) return false;
  if (const auto* error = std::get_if<taviro::UsageError>(&a)) {
    return error->message == std::get<taviro::UsageError>(b).message;
  }
  const auto& x = std::get<taviro::Arguments>(a);
  const auto& y = std::get<taviro::Arguments>(b);
  // Presence is compared first, so y's request is dereferenced only when both have one.
  const bool same_export =
      x.export_request.has_value() == y.export_request.has_value() &&
      (!x.export_request || (x.export_request->file == y.export_request->file &&
                             x.export_request->format == y.export_request->format &&
                             x.export_request->separator == y.export_request->separator));
  return x.action == y.action && x.printer == y.printer && x.printer_text == y.printer_text &&
         x.disks == y.disks && same_export;
}

bool IsOneOf(const std::string& text, const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == text) return true;
  }
  return false;
}

// A value stands alone or ends the option it is attached to (--printer=X, -pX, -hpX).
bool EndsOneOf(const std::string& text, const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i].ends_with(text)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  std::vector<std::string> arguments = {"taviro"};
  std::string current;
  // Two NULs in a row give an empty argument: the bytes a, NUL, NUL, b become "a", "" and "b".
  for (std::size_t i = 0; i < size && arguments.size() < kMostArguments; ++i) {
    if (data[i] != 0) {
      current.push_back(static_cast<char>(data[i]));
      continue;
    }
    arguments.push_back(current);
    current.clear();
  }
  // Bytes after the last NUL still make an argument, unless the list is already full.
  if (!current.empty() && arguments.size() < kMostArguments) arguments.push_back(current);

  // The same bytes as a settings file's lines, under a command line of no argument: a bad
  // line names the file and its number.
  taviro::SettingsText settings{"f.conf", {}};
  // Starts at 1 to leave out the program name. A newline inside an argument splits it over several
  // lines of the settings.
  for (std::size_t i = 1; i < arguments.size(); ++i) settings.text += arguments[i] + "\n";
  const Parsed from_settings = Parse({"taviro"}, &settings);
  if (const auto* error = std::get_if<UsageError>(&from_settings)) {
    Check(error->message.starts_with("« "), "a settings error names its file or option");
  } else {
    CheckSession(std::get<Arguments>(from_settings).session);
    Check(std::get<Arguments>(from_settings).disks.empty(), "a settings file names no disk");
  }

  const Parsed parsed = Parse(arguments);
  // getopt_long keeps its place in global variables, so a second parse shows whether one call
  // leaves state behind that changes the next.
  Check(Same(Parse(arguments), parsed), "the same arguments read the same");
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    Check(error->message.starts_with("« ") && error->message.find(" » : ") != std::string::npos,
          "a usage error names its argument, then the reason");
    return 0;
  }
  const Arguments& read = std::get<Arguments>(parsed);
  CheckSession(read.session);
  for (const std::string& disk : read.disks) {
    Check(IsOneOf(disk, arguments), "a disk is an argument as given");
  }
  if (!read.printer_text.empty()) {
    Check(EndsOneOf(read.printer_text, arguments), "the destination is a value as given");
    const auto destination = ParseDestinationText(read.printer_text);
    Check(std::holds_alternative<Destination>(destination) &&
              std::get<Destination>(destination) == read.printer,
          "the printer is what its words name");
  }
  if (read.export_request) {
    Check(read.action == CommandLine::Action::kExport, "an export request is an export");
    Check(EndsOneOf(read.export_request->file, arguments), "the export's file is as given");
    Check(ExportFormatOf(read.export_request->file) == read.export_request->format,
          "the export's format is its file's ending");
    Check(IsCsvSeparator(read.export_request->separator), "the separator is one of three");
    // A comma passes with any format; another separator passes only with kCsv.
    Check(
        read.export_request->separator == ',' || read.export_request->format == ExportFormat::kCsv,
        "only a CSV export takes a separator");
    Check(!read.disks.empty(), "an export reads a disk at least");
  } else {
    Check(read.action != CommandLine::Action::kExport, "an export has its request");
  }
  return 0;
}
