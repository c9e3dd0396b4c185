#include "report/pager.hpp"

#include <optional>
#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "report/stalled_printer_wait.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/key_input.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

constexpr int kMarkRow = 1;
constexpr int kMarkCol = 71;
constexpr int kMarkWidth = 9;  // " <suite> "
constexpr std::size_t kCauseWidth = 74;

// The page as it goes to the printer: the screen's bytes, and the printer decisions
// made here for every destination (the set-up string before the first page, the page
// eject before every other page). A control byte on the screen goes as PrintedByte says.
PrintedPage NewPage(const PageContext& pages) {
  const PrinterState& printer = pages.printer;
  PrintedPage page;
  page.cells = pages.ui.screen.cells();
  for (auto& row : page.cells) {
    for (Cell& cell : row) {
      cell.ch = PrintedByte(cell.ch);
    }
  }
  if (printer.setup_pending) page.setup = printer.setup;
  if (printer.eject_toggle) page.eject = printer.eject_char;
  return page;
}

// Prints the page, or what a failed attempt left of it (`unfinished`, which then
// holds the page with what the printer took). False after the error window.
bool PrintOrResume(const PageContext& pages, std::optional<PrintedPage>& unfinished) {
  PrinterState& printer = pages.printer;
  if (!unfinished) unfinished = NewPage(pages);
  PrintedPage& page = *unfinished;
  StalledPrinterWait wait(pages.ui, pages.unattended);
  const PrintResult result = pages.port.Print(page, wait);
  FollowPrintedPage(page, result, printer.setup_pending, printer.eject_toggle);
  if (result.printed) {
    unfinished.reset();
    return true;
  }
  page.delivered = result.delivered;
  ReportPrinterFault(pages.ui, pages.unattended, result.cause);
  return false;
}

}  // namespace

void ReportPrinterFault(Ui& ui, UnattendedRun* unattended, const std::string& cause) {
  if (unattended != nullptr) unattended->PrintFailed(cause);
  ShowPrinterError(ui, cause);
}

void ShowPrinterError(Ui& ui, const std::string& cause) {
  const WindowHandle handle = OpenMessageWindow(ui, {19, 11, 61, 13});
  ui.screen.WindowWrite(Cp("  Vérifiez installation imprimante...  "), 1, 2,
                        ui.Attr(Colour::kMessage));
  // The cause, when the destination gives one, in a window of its own just below.
  std::optional<WindowHandle> cause_window;
  if (!cause.empty()) {
    const std::string text = Cp(cause).substr(0, kCauseWidth);
    const int width = static_cast<int>(text.size()) + 2;
    const int left = 1 + (kScreenCols - width - 2) / 2;
    cause_window = OpenMessageWindow(ui, {left, 14, left + width + 1, 16});
    ui.screen.WindowWrite(text, 1, 2, ui.Attr(Colour::kMessage));
  }
  ui.Delay(1000);
  if (cause_window) CloseWindow(ui, *cause_window);
  CloseWindow(ui, handle);
}

void Pager(const PageContext& pages) {
  Ui& ui = pages.ui;
  UnattendedRun* const unattended = pages.unattended;
  // A page that failed part-way: Enter sends the rest; leaving the page forgets it.
  std::optional<PrintedPage> unfinished;
  for (;;) {
    // Esc during an unattended run: neither this page nor a retry of it is printed.
    if (unattended != nullptr && unattended->StopRequested(ui)) break;
    KeyCode k = 0;
    if (unattended == nullptr) {
      ui.screen.FastWrite(Cp(" <suite> "), kMarkRow, kMarkCol, ui.Attr(Colour::kPagerMark));
      // The key wait discards any output error still pending.
      pages.port.ClearError();
      const HelpScope help(ui, PagerHelp());
      k = KeyWait(ui);
      // The mark goes before the page can be printed.
      ui.screen.FastWrite(std::string(kMarkWidth, ' '), kMarkRow, kMarkCol, ui.Attr(Colour::kText));
    }
    if (unattended != nullptr || k == key::kEnter) {
      if (!PrintOrResume(pages, unfinished)) continue;
      if (unattended != nullptr) unattended->PagePrinted(ui);
    }
    if (unattended == nullptr && k == key::kEnter) continue;
    break;
  }
  ui.screen.Clear();
}

bool PagePrint(const PageContext& pages) {
  std::optional<PrintedPage> page;
  return PrintOrResume(pages, page);
}

}  // namespace taviro
