/*
 * Lets the user choose one item from a list in a window that scrolls when the list is longer. Pick
 * sizes, makes and shows the window, and PickWindow then loops: draw everything, read one key,
 * change the state. That state is the current item, the item on the top row and the search text;
 * items count from 1, and the current one is kept within the visible rows. Pick takes the window
 * down again and returns both positions, so a later call can show the list the same way.
 */
#include "textui/pick.hpp"

#include <algorithm>

#include "codepage/letter_case.hpp"
#include "platform/terminal/terminal.hpp"
#include "textui/key_input.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

constexpr std::size_t kMaxSearch = 16;
// The more mark starts at this interior column of the bottom frame line.
constexpr int kMoreMarkColumn = 19;
constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;

class PickWindow {
 public:
  PickWindow(Ui& ui, const PickRequest& request, Rect rect, FrameSet frame, Rect interior,
             int current, int first)
      : ui_(ui),
        request_(request),
        rect_(rect),
        frame_(frame),
        interior_(interior),
        rows_(interior.Height()),
        current_(std::clamp(current, 1, request.count)) {
    // The current item stays visible and the window never shows rows past the last item.
    const int lowest = std::max(1, current_ - rows_ + 1);
    // With 20 items, 5 rows and item 12 current, the top row may be 8 to 12: a wanted 10 is kept
    // and 0 becomes 8. With item 19 current the range is 15 to 16, as 16 is the last full page.
    const int highest = std::max(lowest, std::min(current_, request.count - rows_ + 1));
    first_ = std::clamp(first, lowest, highest);
  }

  bool Run() {
    for (;;) {
      Draw();
      const KeyCode k = ReadMovementKey(ui_);

      if (key::IsMouse(k)) {
        search_.clear();
        if (Clicked(key::MouseOf(k))) return true;
        continue;
      }
      // While search is on, printable keys never reach the movement keys below; other keys empty
      // the search text first.
      if (request_.search && IsCharacterKey(k) && k != key::kEnter && k != key::kEsc) {
        Search(static_cast<std::uint8_t>(k));
        continue;
      }
      search_.clear();
      if (k == key::kUp || k == key::Ctrl('e') || k == key::Ctrl('w')) {
        MoveTo(current_ - 1);
      } else if (k == key::kDown || k == key::Ctrl('x') || k == key::Ctrl('z')) {
        MoveTo(current_ + 1);
      } else if (k == key::kPgUp || k == key::Ctrl('r')) {
        // The top row moves a page before the current item does, so the highlight keeps its row
        // where it can. With 5 rows, top 6 and current 8 become 1 and 3.
        first_ = std::max(1, first_ - rows_);
        MoveTo(current_ - rows_);
      } else if (k == key::kPgDn || k == key::Ctrl('c')) {
        // The top row stops at the last full page: with 20 items and 5 rows, top 14 goes to 16,
        // not 19.
        first_ = std::max(1, std::min(first_ + rows_, request_.count - rows_ + 1));
        MoveTo(current_ + rows_);
      } else if (k == key::kHome) {
        MoveTo(1);
      } else if (k == key::kEnd) {
        MoveTo(request_.count);
      } else if (k == key::kEnter) {
        return true;
      } else if (k == key::kEsc) {
        return false;
      }
    }
  }

  int current() const { return current_; }

  // The wheel moves the list; a click makes a name current, a second click on it (or a
  // double click) picks it. True when it was picked.
  bool Clicked(const key::MouseEvent& mouse) {
    // The wheel moves the current item by one, and the window scrolls only when that item would
    // leave it.
    if (mouse.kind == key::MouseKind::kWheelUp) {
      MoveTo(current_ - 1);
      return false;
    }
    if (mouse.kind == key::MouseKind::kWheelDown) {
      MoveTo(current_ + 1);
      return false;
    }
    if (mouse.row < interior_.top || mouse.row > interior_.bottom || mouse.col < interior_.left ||
        mouse.col > interior_.right) {
      return false;
    }
    const int item = first_ + (mouse.row - interior_.top);
    if (item > request_.count) return false;
    // An item that is already current is picked by a single click, even if the keyboard made it
    // current.
    if (item == current_ || mouse.kind == key::MouseKind::kDoubleClick) {
      MoveTo(item);
      return true;
    }
    MoveTo(item);
    return false;
  }
  int first() const { return first_; }

 private:
  // Clamps the item to the list and scrolls no further than needed: with 5 rows and top 3, item 9
  // moves the top to 9 - 5 + 1 = 5.
  void MoveTo(int item) {
    current_ = std::clamp(item, 1, request_.count);
    if (current_ < first_) first_ = current_;
    if (current_ > first_ + rows_ - 1) first_ = current_ - rows_ + 1;
  }

  // The first item from the current one on, wrapping round, that begins with the
  // search text; none leaves the current item and empties the search text.
  void Search(std::uint8_t typed) {
    // Once the search text is full, further characters are ignored and the text stays.
    if (search_.size() >= kMaxSearch) return;
    const std::string wanted = search_ + static_cast<char>(UpperCp850(typed));
    for (int step = 0; step < request_.count; ++step) {
      // The current item is tried first, so typing on stays on an item that still matches. With 5
      // items and 4 current, the order is 4, 5, 1, 2, 3.
      const int item = (current_ - 1 + step) % request_.count + 1;
      std::string text = request_.item_text(item);
      // Leading blanks are skipped in the comparison. For a text of blanks only, the search gives
      // npos, and min turns that into erasing it all.
      text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
      if (UpperCp850(text).starts_with(wanted)) {
        search_ = wanted;
        MoveTo(item);
        return;
      }
    }
    search_.clear();
  }

  void Draw() {
    Screen& screen = ui_.screen;
    const auto width = static_cast<std::size_t>(interior_.Width());
    for (int row = 0; row < rows_; ++row) {
      const int item = first_ + row;
      std::string text = item <= request_.count ? request_.item_text(item) : std::string();
      // Pads a short text and cuts a long one, so each row is overwritten in full and stays inside
      // the frame.
      text.resize(width, ' ');
      const std::uint8_t attr =
          item == current_ ? request_.colours.current : request_.colours.window;
      screen.FastWrite(text, interior_.top + row, interior_.left, attr);
    }
    if (!request_.framed) return;

    // The bottom frame line carries the search text and the more mark.
    screen.DrawFrame(rect_, frame_, request_.colours.frame, request_.header,
                     request_.colours.header);
    // Cuts the text at the interior's right edge to spare the frame corner. These texts go on
    // after DrawFrame, which would otherwise cover them.
    auto write_inside = [&](std::string text, int col, std::uint8_t attr) {
      const int room = interior_.right - col + 1;
      if (room <= 0) return;
      if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
      screen.FastWrite(text, rect_.bottom, col, attr);
    };
    if (!search_.empty())
      write_inside(' ' + search_ + ' ', interior_.left, request_.colours.header);
    if (request_.count > rows_) {
      std::string mark = " ||   suite  ";
      mark[1] = static_cast<char>(first_ > 1 ? kArrowUp : ' ');
      mark[2] = static_cast<char>(first_ + rows_ - 1 < request_.count ? kArrowDown : ' ');
      // An interior narrower than 19 columns leaves no room, and the mark is not shown.
      write_inside(mark, interior_.left + kMoreMarkColumn - 1, request_.colours.frame);
    }
  }

  Ui& ui_;
  // Held by reference, so the request must outlive the window object.
  const PickRequest& request_;
  Rect rect_;
  FrameSet frame_;
  Rect interior_;
  int rows_;
  int current_;
  int first_ = 1;
  std::string search_;
};

}  // namespace

PickResult Pick(Ui& ui, const PickRequest& request, int current, int first) {
  // An empty list counts as made but not picked, and both positions come back unchanged.
  if (request.count < 1 || !request.item_text) return {true, false, current, first};
  const MouseScope mouse(ui, true);
  const CtrlZKeyScope ctrl_z(ui, true);  // one item down

  // Only as many rows as there are items, within the rectangle given.
  const int border = request.framed ? 1 : 0;
  const int available = std::max(1, request.rect.Height() - 2 * border);
  const int rows = std::min(available, request.count);
  Rect rect = request.rect;
  // A framed rectangle at row 5 with height 10 has room for 8 items; with only 3 the bottom
  // becomes 5 + 3 - 1 + 2 = 9.
  rect.bottom = rect.top + rows - 1 + 2 * border;

  WindowLayout layout;
  layout.rect = rect;
  layout.framed = request.framed;
  layout.clear = true;
  layout.keep_contents = false;
  layout.window_attr = request.colours.window;
  layout.frame_attr = request.colours.frame;
  layout.header_attr = request.colours.header;
  layout.header = request.header;
  const std::optional<WindowHandle> handle = ui.windows.Make(layout, ui.frame);
  if (!handle) return {false, false, current, first};
  if (!ui.windows.Display(ui.screen, *handle)) {
    // The window has been made but not shown, so its handle is given back before the failure is
    // reported.
    ui.windows.Dispose(*handle);
    return {false, false, current, first};
  }

  PickWindow window(ui, request, rect, ui.frame, ui.windows.Interior(*handle), current, first);
  const bool by_enter = window.Run();
  // The window comes off the screen while its handle is still valid; only then is the handle
  // disposed of.
  ui.windows.EraseTop(ui.screen);
  ui.windows.Dispose(*handle);
  return {true, by_enter, window.current(), window.first()};
}

}  // namespace taviro
