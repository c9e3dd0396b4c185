#include "report/pager.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/dialogs.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/key_input.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

constexpr int kMarkRow = 1;
constexpr int kMarkCol = 71;
constexpr int kMarkWidth = 9;  // " <suite> "

void ShowPrinterError(Ui& ui) {
  const WindowHandle handle = OpenMessageWindow(ui, {19, 11, 61, 13});
  ui.screen.WindowWrite(Cp("  Vérifiez installation imprimante...  "), 1, 2, ui.Colour(9));
  ui.Delay(1000);
  CloseWindow(ui, handle);
}

}  // namespace

void Pager(const PageContext& pages) {
  Ui& ui = pages.ui;
  UnattendedRun* const unattended = pages.unattended;
  for (;;) {
    // Esc during an unattended run: neither this page nor a retry of it is printed.
    if (unattended != nullptr && unattended->StopRequested(ui)) break;
    KeyCode k = 0;
    if (unattended == nullptr) {
      ui.screen.FastWrite(Cp(" <suite> "), kMarkRow, kMarkCol, ui.Colour(7));
      // The key wait discards any output error still pending.
      pages.port.ClearError();
      k = KeyWait(ui);
      // The mark goes before the page can be printed.
      ui.screen.FastWrite(std::string(kMarkWidth, ' '), kMarkRow, kMarkCol, ui.Colour(1));
    }
    if (unattended != nullptr || k == key::kEnter) {
      if (!PagePrint(pages)) continue;
      if (unattended != nullptr) unattended->PagePrinted(ui);
    }
    if (unattended == nullptr && k == key::kEnter) continue;
    break;
  }
  ui.screen.Clear();
}

bool PagePrint(const PageContext& pages) {
  PrinterState& printer = pages.printer;
  // The printer decisions, made here for every destination: the set-up string before
  // the first page, the page eject before every other page.
  PrintedPage page;
  page.cells = pages.ui.screen.cells();
  if (printer.setup_pending) page.setup = printer.setup;
  if (printer.eject_toggle) page.eject = printer.eject_char;
  const PrintResult result = pages.port.Print(page);
  if (result.sent) {
    // Both flags change whether or not the bytes get through: a retried page neither
    // repeats the set-up string nor takes an extra page eject.
    printer.setup_pending = false;
    printer.eject_toggle = !printer.eject_toggle;
  }
  if (!result.printed) ShowPrinterError(pages.ui);
  return result.printed;
}

}  // namespace taviro
