#include "support/test_app.hpp"
#include "dialogs/colours.hpp"

#include "shell/start_up.hpp"

namespace taviro::testing {

TestApp::TestApp(bool built, PrinterDevice* device)
    : raw_printer(device != nullptr ? *device : printer),
      app(terminal, clock, raw_printer, Paths{dir.path(), "/bin/sh", dir.File("IMP.DAT")}) {
  SetColourTable(app.ui);
  if (built) {
    BuildMenusAndState(app);
    // As the main loop leaves it before every command.
    app.ui.frame = kMenuFrame;
  }
}

}  // namespace taviro::testing
