#include "report/part_files_printer.hpp"

#include <utility>

#include "codepage/cp850.hpp"
#include "codepage/letter_case.hpp"
#include "codepage/message_words.hpp"
#include "models/student.hpp"
#include "platform/files/output_target.hpp"

namespace taviro {

namespace {

// The part's name in CP850, every byte one a file name takes.
std::string SafeName(std::string_view cp850) {
  std::string safe;
  for (const char c : cp850) {
    const auto byte = static_cast<std::uint8_t>(c);
    const bool kept = IsLetterCp850(byte) || (byte >= '0' && byte <= '9') || c == '-' || c == '_' ||
                      (c == '.' && !safe.empty());
    safe += kept ? c : '_';
  }
  return safe;
}

// The part's name in CP850.
std::string PartNameCp850(const PartInfo& part) {
  if (part.kind == PartKind::kDescription) return "echantillon";
  const std::string surname(Trimmed(Surname(part.name)));
  const std::string first(Trimmed(FirstName(part.name)));
  if (surname.empty() && first.empty()) return "eleve";
  if (surname.empty() || first.empty()) return SafeName(surname + first);
  return SafeName(surname) + "-" + SafeName(first);
}

}  // namespace

std::string PartFileName(const PartInfo& part) {
  return Utf8(PartNameCp850(part));
}

std::string PartFilePath(std::string_view file_with_mark, std::string_view part_name) {
  std::string path;
  std::size_t from = 0;
  for (std::size_t mark = file_with_mark.find(kPartNameMark); mark != std::string_view::npos;
       mark = file_with_mark.find(kPartNameMark, from)) {
    path += file_with_mark.substr(from, mark - from);
    path += part_name;
    from = mark + kPartNameMark.size();
  }
  path += file_with_mark.substr(from);
  return path;
}

PartFilesPrinter::PartFilesPrinter(Destination destination)
    : destination_(std::move(destination)) {}

std::variant<PartFilesPrinter::File*, std::string> PartFilesPrinter::PartFile(PrinterWait& wait) {
  if (current_ != nullptr) return current_;
  auto found = files_.find(path_);
  if (found == files_.end()) {
    const Destination file{destination_.format, path_, false};
    // As the destination's own file is checked at start: a file there that cannot keep
    // its pages (no PDF) is refused before a page is drawn for it.
    auto refused = DestinationRefusal(file);
    if (!refused) refused = PrinterFileRefusal(file);
    if (refused) return Quoted(path_) + " : " + *refused;
    DestinationPrinter printer = MakeDestinationPrinter(file);
    File made;
    made.device = std::move(printer.device);
    made.port = std::move(printer.port);
    found = files_.emplace(path_, std::move(made)).first;
  }
  taken_.insert(UpperCp850(name_));
  current_ = &found->second;
  // The file's printer starts its report and part as the destination's did.
  current_->port->NameReport(Naming::kReport, report_name_);
  current_->port->BeginPart(part_, wait);
  for (const std::string& section : std::exchange(sections_, {})) {
    current_->port->NameReport(Naming::kSection, section);
  }
  return current_;
}

PrintResult PartFilesPrinter::Print(const PrintedPage& page, PrinterWait& wait) {
  auto file = PartFile(wait);
  if (auto* cause = std::get_if<std::string>(&file)) {
    PrintResult refused;
    refused.delivered = page.delivered;
    refused.cause = std::move(*cause);
    return refused;
  }
  File& printer = *std::get<File*>(file);
  const PrintResult result = printer.port->Print(page, wait);
  FollowPrintedPage(page, result, printer.setup_pending, printer.eject_toggle);
  return result;
}

void PartFilesPrinter::ClearError() {
  if (current_ != nullptr) current_->port->ClearError();
}

std::string PartFilesPrinter::EndPart(PrinterWait& wait) {
  if (current_ == nullptr) return {};
  File* const ended = std::exchange(current_, nullptr);
  return ended->port->EndReport(wait);
}

void PartFilesPrinter::NameReport(Naming naming, const std::string& name) {
  if (naming == Naming::kReport) {
    report_name_ = name;
  } else if (current_ != nullptr) {
    current_->port->NameReport(naming, name);
  } else {
    sections_.push_back(name);
  }
}

std::string PartFilesPrinter::EndReport(PrinterWait& wait) {
  std::string cause = EndPart(wait);
  taken_.clear();
  sections_.clear();
  return cause;
}

PartStart PartFilesPrinter::BeginPart(const PartInfo& part, PrinterWait& wait) {
  PartStart start;
  start.cause = EndPart(wait);
  part_ = part;
  sections_.clear();
  // The first free name of this report: the part's, then with -2, -3... It is taken at
  // the part's first page: a part that prints nothing leaves it free.
  const std::string name = PartNameCp850(part);
  name_ = name;
  for (int n = 2; taken_.contains(UpperCp850(name_)); ++n) name_ = name + "-" + std::to_string(n);
  path_ = PartFilePath(destination_.target, Utf8(name_));
  start.own_printer = true;
  // A stream's file goes on where its pages stopped. In a document's file the part is a
  // report of its own, starting a sheet as a new file's first page does.
  if (const auto found = files_.find(path_);
      found != files_.end() && found->second.device != nullptr) {
    start.setup_pending = found->second.setup_pending;
    start.eject_toggle = found->second.eject_toggle;
  }
  return start;
}

}  // namespace taviro
