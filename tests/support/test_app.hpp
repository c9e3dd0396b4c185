// An App around the scripted terminal, the virtual clock and the printer sink, set up
// as the program sets itself up at start-up (menus, start-up state, main window).
#pragma once

#include <memory>

#include "dialogs/colours.hpp"
#include "report/raw_printer.hpp"
#include "shell/app.hpp"
#include "support/printer_sink.hpp"
#include "support/screen_assert.hpp"
#include "support/scripted_terminal.hpp"
#include "support/temp_dir.hpp"
#include "support/virtual_clock.hpp"

namespace taviro::testing {

struct TestApp {
  // built: run the start-up's menus and state (BuildMenusAndState). The data prefix
  // and IMP.DAT point into a fresh temporary directory. The menu frame is current, as
  // the main loop makes it before every command.
  // device: where the raw printer sends its bytes instead of the printer sink (a real
  // file or FIFO).
  explicit TestApp(bool built = true, PrinterDevice* device = nullptr);

  TempDir dir;
  ScriptedTerminal terminal;
  VirtualClock clock{terminal};
  PrinterSink printer;  // the bytes the printer got, as the program's raw printer sends them
  RawPrinter raw_printer;
  App app;

  Screen& screen() { return app.ui.screen; }
  std::string TextAt(int row, int col, int len) const {
    return testing::TextAt(app.ui.screen, row, col, len);
  }
  std::uint8_t AttrAt(int row, int col) const { return testing::AttrAt(app.ui.screen, row, col); }
  // The attribute of a colour of the colour table.
  std::uint8_t Attr(Colour colour) const { return app.ui.Attr(colour); }
};

}  // namespace taviro::testing
