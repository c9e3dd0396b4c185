// Windows with a saved background: made, displayed, erased and disposed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/cells.hpp"
#include "textui/screen.hpp"

namespace taviro {

struct WindowLayout {
  Rect rect;  // outer corners, frame included
  bool framed = true;
  bool clear = true;
  bool keep_contents = false;
  std::uint8_t window_attr = 0x07;
  std::uint8_t frame_attr = 0x07;
  std::uint8_t header_attr = 0x07;
  std::string header;  // CP850; shown centred on the top frame line when not empty
};

using WindowHandle = int;

class WindowStack {
 public:
  // Makes a window; the frame is drawn later with the frame set given here (the set
  // current when the window is made). Nothing when memory runs out.
  std::optional<WindowHandle> Make(const WindowLayout& layout, const FrameSet& frame);
  // Saves the screen under the window, draws the frame, clears the interior when the
  // clear flag is set, makes the interior the current window and the window attribute
  // the text attribute. False when memory runs out or the handle is unknown.
  bool Display(Screen& screen, WindowHandle handle);
  // Restores the screen under the most recently displayed window and the window and
  // text attribute current before it. Returns its handle; the window still exists.
  std::optional<WindowHandle> EraseTop(Screen& screen);
  void Dispose(WindowHandle handle);

  bool IsShown(WindowHandle handle) const;
  std::size_t ShownCount() const { return shown_.size(); }
  // Interior rectangle of a window.
  Rect Interior(WindowHandle handle) const;

 private:
  struct Window {
    WindowLayout layout;
    FrameSet frame;
  };
  struct Shown {
    WindowHandle handle;
    ScreenCells saved;
    Rect previous_window;
    std::uint8_t previous_attr;
    int previous_cursor_row = 1;
  };
  std::map<WindowHandle, Window> windows_;
  std::vector<Shown> shown_;
  WindowHandle next_handle_ = 1;
};

}  // namespace taviro
