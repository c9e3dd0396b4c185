#include "shell/pager.hpp"

#include <chrono>
#include <string>

#include "app.hpp"
#include "shell/automatic_run.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"

namespace taviro {

namespace {

constexpr int kMarkRow = 1;
constexpr int kMarkCol = 71;
constexpr int kMarkWidth = 9;  // " <suite> "
// The automatic run shows its printed pages, but not faster than a terminal can follow.
constexpr auto kPresentInterval = std::chrono::milliseconds(30);

void ShowPrinterError(App& app) {
  const WindowHandle handle = OpenMessageWindow(app.ui, {19, 11, 61, 13});
  app.ui.screen.WindowWrite(Cp("  Vérifiez installation imprimante...  "), 1, 2, app.ui.Colour(9));
  app.ui.Delay(1000);
  CloseWindow(app.ui, handle);
}

void ShowProgress(App& app) {
  const auto now = std::chrono::steady_clock::now();
  if (now - app.printer.last_present < kPresentInterval) return;
  app.printer.last_present = now;
  app.ui.Present();
}

}  // namespace

void Pager(App& app) {
  Ui& ui = app.ui;
  for (;;) {
    const bool automatic = app.printer.automatic_mode;
    // Esc during the automatic run: neither this page nor a retry of it is printed.
    if (automatic && AutomaticStopRequested(app)) break;
    KeyCode k = 0;
    if (!automatic) {
      ui.screen.FastWrite(Cp(" <suite> "), kMarkRow, kMarkCol, ui.Colour(7));
      // The key wait discards any output error still pending.
      app.printer_port.TakeError();
      k = KeyWait(ui);
      // The mark goes before the page can be printed.
      ui.screen.FastWrite(std::string(kMarkWidth, ' '), kMarkRow, kMarkCol, ui.Colour(1));
    }
    if (automatic || k == key::kEnter) {
      if (!PagePrint(app)) continue;
      if (automatic) ShowProgress(app);
    }
    if (!automatic && k == key::kEnter) continue;
    break;
  }
  ui.screen.Clear();
}

bool PagePrint(App& app) {
  PrinterPort& port = app.printer_port;
  PrinterState& printer = app.printer;
  bool ok = !port.TakeError();
  if (ok) {
    // Both flags change whether or not the bytes get through: a retried page neither
    // repeats the set-up string nor takes an extra page eject.
    if (printer.setup_pending) {
      port.Write(printer.setup);
      printer.setup_pending = false;
    }
    if (printer.eject_toggle) port.Write(std::string(1, static_cast<char>(printer.eject_char)));
    printer.eject_toggle = !printer.eject_toggle;
    for (int row = 1; row <= kScreenRows; ++row) {
      port.Write(app.ui.screen.FastRead(kScreenCols, row, 1) + "\r\n");
    }
    port.Write("\r\n\r\n");
    ok = !port.TakeError();
  }
  if (!ok) ShowPrinterError(app);
  return ok;
}

}  // namespace taviro
