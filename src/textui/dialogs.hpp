// Small services every command uses: the fatal stop, the key wait, the Oui/Non choice,
// row-25 messages and windows that must be made or end the program.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/terminal.hpp"
#include "textui/window.hpp"

namespace taviro {

struct Ui;

// Thrown by FatalStop after it has drawn the message; main catches it, restores the
// terminal, writes the message and ends with exit code 0.
struct FatalStopError : std::runtime_error {
  explicit FatalStopError(const std::string& message) : std::runtime_error(message) {}
};

// The message texts (CP850) of the fatal stop.
std::string OutOfMemoryMessage();        // "Mémoire insuffisante."
std::string OutOfMemoryMessageDialog();  // "Mémoire insufisante." (interval, filter, scale)

// Whole screen, start-up attribute, screen cleared, message at the top-left; throws.
[[noreturn]] void FatalStop(Ui& ui, const std::string& message);

// The character of a key as the keyboard gives it: an extended key reads as 0.
KeyCode KeyCharacter(KeyCode k);

// Drops the keys typed ahead, waits for one key and returns its character (0 for an
// extended key).
KeyCode KeyWait(Ui& ui);

// " Oui " from oui_col and " Non " from non_col on the row: the chosen one in colour 10,
// the other in colour 9; Left and Right switch, Enter ends. True for Oui.
bool OuiNonChoice(Ui& ui, int row, int oui_col, int non_col);

// Writes the text padded with blanks to 80 characters on row 25 in colour 1.
void WriteStatus(Ui& ui, std::string_view text);
// The same, then one second, then row 25 blank again.
void FlashStatus(Ui& ui, std::string_view text);

// Fills a screen row with blanks in colour n of the colour table.
void BlankRow(Ui& ui, int row, int colour);

// A framed message or confirmation window, all in colour 9; ends the program with
// "Mémoire insuffisante." when it cannot be made.
WindowHandle OpenMessageWindow(Ui& ui, Rect rect);

// Makes and displays a window, or ends the program with the message.
WindowHandle OpenWindow(Ui& ui, const WindowLayout& layout, const std::string& fatal_message);
// Erases the top window (which must be this one) and disposes of it.
void CloseWindow(Ui& ui, WindowHandle handle);

}  // namespace taviro
