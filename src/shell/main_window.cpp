/*
 * Keeps the main window from being shown twice: showing it first erases it if it is already there,
 * and a failed display ends in FatalStop.
 */
#include "shell/main_window.hpp"

#include "dialogs/dialogs.hpp"
#include "shell/app.hpp"
#include "textui/fatal_stop.hpp"

namespace taviro {

void TakeOffMainWindow(App& app) {
  Ui& ui = app.ui;
  if (ui.windows.IsShown(app.menus.main_window)) ui.windows.EraseTop(ui.screen);
}

void ShowMainWindow(App& app) {
  Ui& ui = app.ui;
  TakeOffMainWindow(app);
  if (!ui.windows.Display(ui.screen, app.menus.main_window)) FatalStop(ui, OutOfMemoryMessage());
}

}  // namespace taviro
