// The fatal stop, and windows that must be made or end the program.
#pragma once

#include <stdexcept>
#include <string>

#include "textui/window.hpp"

namespace taviro {

struct Ui;

// Thrown by FatalStop after it has drawn the message; main catches it, restores the
// terminal, writes the message and ends with exit code 0.
struct FatalStopError : std::runtime_error {
  explicit FatalStopError(const std::string& message) : std::runtime_error(message) {}
};

// Whole screen, start-up attribute, screen cleared, message at the top-left; throws.
[[noreturn]] void FatalStop(Ui& ui, const std::string& message);

// Makes and displays a window, or ends the program with the message.
WindowHandle OpenWindow(Ui& ui, const WindowLayout& layout, const std::string& fatal_message);
// Erases the top window (which must be this one) and disposes of it.
void CloseWindow(Ui& ui, WindowHandle handle);

}  // namespace taviro
