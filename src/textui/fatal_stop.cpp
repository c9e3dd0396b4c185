/*
 * Shows a last message and unwinds by exception, and opens windows on the same terms: a window
 * that cannot be made or displayed ends in FatalStop, so OpenWindow returns only a valid handle.
 */
#include "textui/fatal_stop.hpp"

#include "textui/ui.hpp"

namespace taviro {

void FatalStop(Ui& ui, const std::string& message) {
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.startup_attr);
  ui.screen.Clear();
  ui.screen.FastWrite(message, 1, 1, ui.startup_attr);
  ui.Present();
  throw FatalStopError(message);
}

WindowHandle OpenWindow(Ui& ui, const WindowLayout& layout, const std::string& fatal_message) {
  const auto handle = ui.windows.Make(layout, ui.frame);
  if (!handle || !ui.windows.Display(ui.screen, *handle)) FatalStop(ui, fatal_message);
  return *handle;
}

void CloseWindow(Ui& ui, WindowHandle handle) {
  ui.windows.EraseTop(ui.screen);
  ui.windows.Dispose(handle);
}

}  // namespace taviro
