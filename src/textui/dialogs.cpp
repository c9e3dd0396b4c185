/*
 * Gives commands their shared screen services: messages on the bottom row, key waits, a two-way
 * choice and windows. Failure to get a window goes through FatalStop, which throws, so callers
 * receive a usable handle or do not continue at all.
 */
#include "textui/dialogs.hpp"

#include "textui/cp850.hpp"
#include "textui/format.hpp"
#include "textui/ui.hpp"

namespace taviro {

std::string OutOfMemoryMessage() {
  return Cp("Mémoire insuffisante.");
}
std::string OutOfMemoryMessageDialog() {
  return Cp("Mémoire insufisante.");
}

void FatalStop(Ui& ui, const std::string& message) {
  // The window is widened first so that the clearing and the message apply to the whole screen.
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.startup_attr);
  ui.screen.Clear();
  ui.screen.FastWrite(message, 1, 1, ui.startup_attr);
  ui.Present();
  throw FatalStopError(message);
}

KeyCode KeyCharacter(KeyCode k) {
  return key::IsExtended(k) ? 0 : k;
}

KeyCode KeyWait(Ui& ui) {
  // Without this, a key typed earlier would answer a prompt the user has not yet seen.
  ui.DropTypedKeys();
  return KeyCharacter(ui.ReadKeyCode());
}

bool OuiNonChoice(Ui& ui, int row, int oui_col, int non_col) {
  // Oui is the starting choice, so Enter alone accepts. Other keys only repaint the same colours.
  bool oui = true;
  for (;;) {
    ui.screen.ChangeAttribute(5, row, oui_col, ui.Colour(oui ? 10 : 9));
    ui.screen.ChangeAttribute(5, row, non_col, ui.Colour(oui ? 9 : 10));
    const KeyCode k = ui.ReadKeyCode();
    if (k == key::kLeft || k == key::kRight) oui = !oui;
    if (k == key::kEnter) return oui;
  }
}

void WriteStatus(Ui& ui, std::string_view text) {
  // The padding wipes what is left of a longer earlier message.
  ui.screen.FastWrite(PadRight(text, kScreenCols), kScreenRows, 1, ui.Colour(1));
}

void FlashStatus(Ui& ui, std::string_view text) {
  WriteStatus(ui, text);
  ui.Delay(1000);
  WriteStatus(ui, "");
}

void BlankRow(Ui& ui, int row, int colour) {
  ui.screen.FastWrite(std::string(kScreenCols, ' '), row, 1, ui.Colour(colour));
}

WindowHandle OpenMessageWindow(Ui& ui, Rect rect) {
  WindowLayout layout;
  layout.rect = rect;
  layout.window_attr = layout.frame_attr = layout.header_attr = ui.Colour(9);
  return OpenWindow(ui, layout, OutOfMemoryMessage());
}

WindowHandle OpenWindow(Ui& ui, const WindowLayout& layout, const std::string& fatal_message) {
  const auto handle = ui.windows.Make(layout, ui.frame);
  // FatalStop never returns, so the handle is read below only when it exists.
  if (!handle || !ui.windows.Display(ui.screen, *handle)) FatalStop(ui, fatal_message);
  return *handle;
}

void CloseWindow(Ui& ui, WindowHandle handle) {
  ui.windows.EraseTop(ui.screen);
  ui.windows.Dispose(handle);
}

}  // namespace taviro
