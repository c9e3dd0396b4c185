#include "report/pdf_printer.hpp"

#include <string_view>
#include <utility>

#include "codepage/cp850.hpp"
#include "models/student.hpp"

namespace taviro {

namespace {

constexpr std::string_view kDefaultTitle = "TAVIRO";
constexpr std::string_view kDescriptionTitle = "Description de l'échantillon";

// A student's name as the bookmarks and footers show it: UTF-8, the surname, one blank,
// the first name; a control byte is "?", as on the printed page.
std::string NameText(const std::string& cp850) {
  std::string name = DisplayName(cp850);
  for (char& c : name) c = static_cast<char>(PrintedByte(static_cast<std::uint8_t>(c)));
  return Utf8(name);
}

}  // namespace

PdfPrinter::PdfPrinter(std::string path) : path_(std::move(path)) {}

PdfPrinter::PdfPrinter(PrinterDevice& command) : command_(&command) {}

PdfPrinter::~PdfPrinter() = default;

PrintResult PdfPrinter::Print(const PrintedPage& page, PrinterWait& /*wait*/) {
  if (report_ == nullptr && failure_.empty()) {
    std::string error;
    report_ = StartPdfReportInModule(error);
    if (report_ == nullptr) failure_ = error;
  }
  if (report_ == nullptr) return {true, false, 0, false, false, failure_};
  // A page eject starts a sheet, as it starts one in the printer.
  if (page.eject) EndSheet();
  // What was named before the page opens the sheet it is on.
  const std::size_t sheet = report_->sheets();
  if (title_.empty()) title_ = kDefaultTitle;
  if (bookmarks_.empty()) bookmarks_.push_back({Mark::kReport, title_, sheet});
  for (auto& [mark, title] : pending_marks_) bookmarks_.push_back({mark, std::move(title), sheet});
  pending_marks_.clear();
  if (pending_footer_name_) {
    footer_names_.push_back({sheet, std::move(*pending_footer_name_)});
    pending_footer_name_.reset();
  }
  sheet_.push_back(page.cells);
  return {true, true, 1, page.setup.has_value(), true, {}};
}

void PdfPrinter::EndSheet() {
  if (sheet_.empty()) return;
  if (report_ != nullptr && !report_->AddSheet(sheet_) && failure_.empty()) {
    failure_ = "le document n'a pu être écrit";
  }
  sheet_.clear();
}

void PdfPrinter::NameReport(Naming naming, const std::string& name) {
  if (naming == Naming::kReport) {
    // The report's own name, before its first page; the run names itself after the menu
    // command that starts it.
    if (bookmarks_.empty()) title_ = name;
  } else {
    pending_marks_.emplace_back(Mark::kSection, name);
  }
}

PartStart PdfPrinter::BeginPart(const PartInfo& part, PrinterWait& /*wait*/) {
  // No sheet holds two parts.
  EndSheet();
  pending_marks_.clear();
  const bool student = part.kind == PartKind::kStudent;
  pending_marks_.emplace_back(Mark::kPart,
                              student ? NameText(part.name) : std::string(kDescriptionTitle));
  pending_footer_name_ = student ? NameText(part.name) : std::string();
  // The part's first page starts a sheet as a printer's first page does, so that its
  // page ejects pair its pages on its own sheets; a PDF takes no set-up string.
  PartStart start;
  start.own_printer = true;
  start.setup_pending = false;
  start.eject_toggle = true;
  return start;
}

// The report's bookmarks: its own, then its parts under it when it has more than one
// (the automatic run), each with its reports under it; a report of one part has its
// reports right under its own.
PdfReportPlan PdfPrinter::Plan() const {
  PdfReportPlan plan;
  plan.title = title_;
  std::size_t parts = 0;
  for (const Bookmark& bookmark : bookmarks_) parts += bookmark.mark == Mark::kPart ? 1 : 0;
  const bool parts_shown = parts > 1;
  for (const Bookmark& bookmark : bookmarks_) {
    int level = 0;
    if (bookmark.mark == Mark::kPart) {
      if (!parts_shown) continue;
      level = 1;
    } else if (bookmark.mark == Mark::kSection) {
      level = parts_shown ? 2 : 1;
    }
    plan.bookmarks.push_back({level, bookmark.title, bookmark.sheet});
  }
  plan.footer_names = footer_names_;
  return plan;
}

void PdfPrinter::Forget() {
  report_.reset();
  failure_.clear();
  sheet_.clear();
  title_.clear();
  pending_marks_.clear();
  pending_footer_name_.reset();
  bookmarks_.clear();
  footer_names_.clear();
}

std::string PdfPrinter::EndReport(PrinterWait& wait) {
  if (report_ == nullptr && failure_.empty()) {
    Forget();
    return {};
  }
  EndSheet();
  std::string failure = failure_;
  if (failure.empty()) {
    // The document is made now: the screen as the report left it is shown first.
    wait.ShowScreen();
    const PdfReportPlan plan = Plan();
    if (command_ == nullptr) {
      failure = FinishPdfFile(*report_, plan, path_).error;  // it names the file
    } else {
      std::string bytes;
      const PdfResult made = FinishPdfBytes(*report_, plan, bytes);
      if (!made.ok) {
        failure = made.error;
      } else {
        const std::size_t sent = command_->Write(bytes, wait);
        const bool failed = command_->TakeError() || sent != bytes.size();
        failure = failed ? command_->ErrorText() : std::string();
        const std::string ended = command_->Finish(wait);
        if (failure.empty()) failure = ended;
      }
    }
  } else if (command_ == nullptr) {
    failure = path_ + " : " + failure;
  }
  Forget();
  return failure;
}

}  // namespace taviro
