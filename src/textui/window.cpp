/*
 * Keeps window definitions in a map by handle, apart from a stack of displayed windows that holds
 * the screen state from before each one. Display pushes that state and EraseTop pops it, so
 * windows come off in reverse order of display.
 */
#include "textui/window.hpp"

#include <new>

namespace taviro {

std::optional<WindowHandle> WindowStack::Make(const WindowLayout& layout, const FrameSet& frame) {
  try {
    // The counter only goes up, so a disposed window's handle is not given out again.
    const WindowHandle handle = next_handle_++;
    windows_.emplace(handle, Window{layout, frame});
    return handle;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

Rect WindowStack::Interior(WindowHandle handle) const {
  const auto it = windows_.find(handle);
  if (it == windows_.end()) return kWholeScreen;
  Rect r = it->second.layout.rect;
  if (it->second.layout.framed) {
    ++r.left;
    ++r.top;
    --r.right;
    --r.bottom;
  }
  return r;
}

bool WindowStack::Display(Screen& screen, WindowHandle handle) {
  const auto it = windows_.find(handle);
  if (it == windows_.end()) return false;
  const WindowLayout& layout = it->second.layout;
  try {
    // Saved before anything is drawn, so a failed allocation leaves the screen untouched.
    shown_.push_back(
        Shown{handle, screen.cells(), screen.window(), screen.text_attr(), screen.cursor_row()});
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (layout.framed) {
    screen.DrawFrame(layout.rect, it->second.frame, layout.frame_attr, layout.header,
                     layout.header_attr);
  }
  // The window and attribute must be set before Clear, which fills the current window with the
  // current attribute.
  screen.SetWindow(Interior(handle));
  screen.set_text_attr(layout.window_attr);
  if (layout.clear) screen.Clear();
  return true;
}

std::optional<WindowHandle> WindowStack::EraseTop(Screen& screen) {
  if (shown_.empty()) return std::nullopt;
  Shown top = std::move(shown_.back());
  shown_.pop_back();
  // Only the window's own rectangle comes back: what was drawn elsewhere since stays.
  const auto it = windows_.find(top.handle);
  // A window disposed while still displayed has no rectangle left, so the whole saved screen comes
  // back.
  const Rect r = it != windows_.end() ? it->second.layout.rect : kWholeScreen;
  screen.Restore(top.saved, r);
  screen.SetWindow(top.previous_window);
  screen.set_text_attr(top.previous_attr);
  // Text output in the window underneath goes on where it stood.
  screen.set_cursor_row(top.previous_cursor_row);
  return top.handle;
}

void WindowStack::Dispose(WindowHandle handle) {
  windows_.erase(handle);
}

bool WindowStack::IsShown(WindowHandle handle) const {
  for (const Shown& s : shown_) {
    if (s.handle == handle) return true;
  }
  return false;
}

}  // namespace taviro
