/*
 * Runs pull-down menus as a tree of levels kept in one flat vector and linked by index. Building
 * fills that vector; Choose then reads keys and hands each to the click, letter or key handler
 * until a result ends the loop. The open levels form a stack whose entries hold the screen as it
 * was before the level was drawn, so levels must come off in reverse order. The handlers read the
 * top of that stack without a check and rely on Choose having opened a level first. Erase turns
 * the stack into a list of level indices from which the next choice can reopen the same path.
 */
#include "textui/menu.hpp"

#include <algorithm>

#include "codepage/letter_case.hpp"
#include "textui/key_input.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

int TextLength(const std::string& text) {
  return static_cast<int>(text.size());
}

bool Contains(const Rect& box, const key::MouseEvent& click) {
  return click.row >= box.top && click.row <= box.bottom && click.col >= box.left &&
         click.col <= box.right;
}

}  // namespace

Menu::Menu(std::vector<KeyCode> select_keys, MenuColours colours)
    : select_keys_(std::move(select_keys)), colours_(colours) {}

// The levels being built form a stack: the new level becomes the child of the one on top and then
// takes its place there. A level opened while the stack is empty gets no parent.
void Menu::OpenLevel(int left, int top, int help_row, Orientation orientation,
                     std::optional<FrameSet> frame, std::string header) {
  Level level;
  level.left = left;
  level.top = top;
  level.help_row = help_row;
  level.orientation = orientation;
  level.frame = frame;
  level.header = std::move(header);
  // The index the level will have once it is pushed. Items store this number and not a pointer,
  // because push_back may move the levels in memory.
  const int index = static_cast<int>(levels_.size());
  if (!building_.empty()) {
    // The new level hangs from the item added last to the level being built.
    Level& parent = levels_[static_cast<std::size_t>(building_.back())];
    level.parent = building_.back();
    if (!parent.items.empty()) parent.items.back().sub_level = index;
  }
  // The reference to the parent is used up before this point, since the push can reallocate
  // levels_ and leave it dangling.
  levels_.push_back(std::move(level));
  building_.push_back(index);
}

// The item goes to the level being built, and outside any level the call does nothing. The id
// counts across all levels: a bar item 0 with two submenu items 1 and 2 is followed by bar item 3.
void Menu::AddItem(std::string text, int display_pos, int select_pos, int code, std::string help) {
  if (building_.empty()) return;
  Level& level = levels_[static_cast<std::size_t>(building_.back())];
  level.items.push_back(
      Item{std::move(text), display_pos, select_pos, code, std::move(help), -1, item_count_++});
}

void Menu::CloseLevel() {
  if (!building_.empty()) building_.pop_back();
}

void Menu::Reset() {
  for (Level& level : levels_) level.current = 0;
  // A remembered path no longer matches the current items.
  remembered_.clear();
}

// Only the numbers change: nothing is redrawn and the sub-levels keep their own places. CloseTop
// works out the area to restore from these numbers, so move the box while the menu is off the
// screen.
void Menu::MoveBox(int left, int top) {
  if (levels_.empty()) return;
  levels_[0].left = left;
  levels_[0].top = top;
}

// This is the item's place in the layout, not its index: positions may have gaps where a level
// leaves rows or columns free. An empty menu or level gives 0.
int Menu::CurrentPosition() const {
  if (levels_.empty()) return 0;
  const Level& level = levels_[static_cast<std::size_t>(open_.empty() ? 0 : open_.back().level)];
  if (level.items.empty()) return 0;
  return level.items[static_cast<std::size_t>(level.current)].display_pos;
}

int Menu::CurrentItem() const {
  if (levels_.empty()) return -1;
  const Level& level = levels_[static_cast<std::size_t>(open_.empty() ? 0 : open_.back().level)];
  if (level.items.empty()) return -1;
  return level.items[static_cast<std::size_t>(level.current)].id;
}

// On a bar only the item's own text counts as a hit; in a vertical level the whole row inside the
// frame does. An unframed bar at column 1 with a four-letter item at position 5 is hit from column
// 5 to 8.
int Menu::ItemAt(int level_index, int row, int col) const {
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  const Rect box = LevelBox(level_index);
  const int border = level.frame ? 1 : 0;
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Item& item = level.items[i];
    if (level.orientation == Orientation::kHorizontal) {
      const int left = box.left + border + item.display_pos - 1;
      if (row == box.top + border && col >= left && col < left + TextLength(item.text)) {
        return static_cast<int>(i);
      }
    } else if (row == box.top + border + item.display_pos - 1 && col > box.left + border - 1 &&
               col < box.right - border + 1) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The box is worked out from the items each time, so it follows added items and MoveBox. A framed
// vertical level at column 10, row 2, with a longest text of 8 and a last position of 5, is 10 by
// 5 inside and reaches column 21 and row 8. Without items the width is 0 and the right edge lies
// left of the left one.
Rect Menu::LevelBox(int level_index) const {
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  const int border = level.frame ? 1 : 0;
  int width = 0;
  int height = 0;
  for (const Item& item : level.items) {
    if (level.orientation == Orientation::kHorizontal) {
      width = std::max(width, item.display_pos - 1 + TextLength(item.text));
      height = 1;
    } else {
      width = std::max(width, TextLength(item.text) + 2);  // leading and trailing blank
      height = std::max(height, item.display_pos);
    }
  }
  return Rect{level.left, level.top, level.left + width - 1 + 2 * border,
              level.top + height - 1 + 2 * border};
}

// With a framed top level at row 2, position 3 is on row 2 + 1 + 3 - 1 = 5.
int Menu::ItemRow(int display_pos) const {
  if (levels_.empty()) return 0;
  const int border = levels_[0].frame ? 1 : 0;
  return levels_[0].top + border + display_pos - 1;
}

void Menu::Draw(Ui& ui, int level_index) const {
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  Screen& screen = ui.screen;
  const Rect box = LevelBox(level_index);
  // The whole box is blanked first, because the items alone do not cover the gaps between bar
  // items or the unused rows of a vertical level.
  const std::string blanks(static_cast<std::size_t>(std::max(box.Width(), 0)), ' ');
  for (int r = box.top; r <= box.bottom; ++r) screen.FastWrite(blanks, r, box.left, colours_.body);
  if (level.frame)
    screen.DrawFrame(box, *level.frame, colours_.frame, level.header, colours_.header);

  const int border = level.frame ? 1 : 0;
  const int inner_left = box.left + border;
  const int inner_top = box.top + border;
  const int inner_width = box.Width() - 2 * border;
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Item& item = level.items[i];
    const bool current = static_cast<int>(i) == level.current;
    int row = inner_top;
    int col = inner_left;
    std::string shown = item.text;
    if (level.orientation == Orientation::kHorizontal) {
      col = inner_left + item.display_pos - 1;
    } else {
      row = inner_top + item.display_pos - 1;
      // The leading blank and the padding to the inner width let the colour of the current item
      // fill the whole row.
      shown = ' ' + item.text;
      shown.resize(static_cast<std::size_t>(std::max(inner_width, 0)), ' ');
    }
    screen.FastWrite(shown, row, col, current ? colours_.current : colours_.body);
    // The select letter is coloured only on items that are not current, so the highlight keeps one
    // colour. A position of 0 or past the end of the text means no letter.
    if (!current && item.select_pos >= 1 && item.select_pos <= TextLength(item.text)) {
      // Vertical items are drawn one column further right by their leading blank, and the letter
      // has to follow.
      const int offset = level.orientation == Orientation::kHorizontal ? 0 : 1;
      screen.ChangeAttribute(1, row, col + offset + item.select_pos - 1, colours_.select);
    }
  }
}

void Menu::ShowHelp(Ui& ui, int level_index) const {
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  // A help row off the screen, such as the default 0, means the level shows no help.
  if (level.help_row < 1 || level.help_row > kScreenRows || level.items.empty()) return;
  // The row is cleared first; otherwise a short help text would leave the tail of a longer one
  // behind it.
  ui.screen.FastWrite(std::string(kScreenCols, ' '), level.help_row, 1, colours_.help);
  ui.screen.FastWrite(level.items[static_cast<std::size_t>(level.current)].help, level.help_row, 1,
                      colours_.help);
}

void Menu::Open(Ui& ui, int level_index) {
  // The screen must be saved before Draw and ShowHelp change it, or closing the level would bring
  // back the menu itself.
  open_.push_back(OpenLevelState{level_index, ui.screen.cells()});
  Draw(ui, level_index);
  ShowHelp(ui, level_index);
}

// Puts back only the level's box and its help row, so changes made elsewhere on the screen since
// it was opened stay. The entry is popped last because the restore still reads from it.
void Menu::CloseTop(Ui& ui) {
  if (open_.empty()) return;
  const OpenLevelState& state = open_.back();
  const Level& level = levels_[static_cast<std::size_t>(state.level)];
  ui.screen.Restore(state.saved, LevelBox(state.level));
  if (level.help_row >= 1 && level.help_row <= kScreenRows) {
    ui.screen.Restore(state.saved, Rect{1, level.help_row, kScreenCols, level.help_row});
  }
  open_.pop_back();
}

void Menu::Erase(Ui& ui, bool reset) {
  // The path is recorded only when something is open, so a second Erase without reset does not
  // lose the path of the first.
  if (!open_.empty()) {
    remembered_.clear();
    for (const OpenLevelState& state : open_) remembered_.push_back(state.level);
  }
  while (!open_.empty()) CloseTop(ui);
  if (reset) Reset();
}

void Menu::CloseInnermost(Ui& ui) {
  // Works on the open levels or, after Erase, on the remembered path, so the next choice opens one
  // level less.
  if (open_.size() > 1) {
    CloseTop(ui);
  } else if (open_.empty() && remembered_.size() > 1) {
    remembered_.pop_back();
  }
}

void Menu::ShowOpenLevels(Ui& ui) {
  if (open_.empty()) {
    std::vector<int> path = remembered_.empty() ? std::vector<int>{0} : remembered_;
    remembered_.clear();
    // Opening from the top down gives each saved screen the levels beneath it, as in the first
    // run. With nothing remembered the path is just level 0.
    for (int level : path) Open(ui, level);
    return;
  }
  // A command may have written over the levels or the help row since the last choice.
  for (const OpenLevelState& state : open_) Draw(ui, state.level);
  ShowHelp(ui, open_.back().level);
}

// The item index is not checked here; callers pass one within the level. The level is drawn again
// as a whole, which also takes the highlight off the old item.
void Menu::MoveTo(Ui& ui, int level_index, int item) {
  levels_[static_cast<std::size_t>(level_index)].current = item;
  Draw(ui, level_index);
  ShowHelp(ui, level_index);
}

// The level must have an item. Treating a submenu without items as none keeps empty levels off the
// open stack, which the handlers need to index the current item.
int Menu::SubmenuOf(const Level& level) const {
  const int sub = level.items[static_cast<std::size_t>(level.current)].sub_level;
  if (sub < 0 || levels_[static_cast<std::size_t>(sub)].items.empty()) return -1;
  return sub;
}

MenuResult Menu::CurrentResult(KeyCode k) const {
  const Level& level = levels_[static_cast<std::size_t>(open_.back().level)];
  return {level.items[static_cast<std::size_t>(level.current)].code, k};
}

// Letters and clicks come through here as well, which is why their results also carry Enter as the
// key.
std::optional<MenuResult> Menu::Activate(Ui& ui, int level_index) {
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  if (const int sub = SubmenuOf(level); sub >= 0) {
    Open(ui, sub);
    return std::nullopt;
  }
  return MenuResult{level.items[static_cast<std::size_t>(level.current)].code, key::kEnter};
}

std::optional<MenuResult> Menu::OnClick(Ui& ui, const key::MouseEvent& click) {
  // The deepest open level the click is in, and the item it is on.
  int depth = static_cast<int>(open_.size()) - 1;
  // The search runs from the deepest level upwards because a submenu may cover part of its parent.
  while (depth >= 0 && !Contains(LevelBox(open_[static_cast<std::size_t>(depth)].level), click)) {
    --depth;
  }
  if (depth < 0) {
    // Outside the open menus: they close as Esc would. The menu bar stays.
    if (open_.size() == 1 && levels_[static_cast<std::size_t>(open_.back().level)].orientation !=
                                 Orientation::kHorizontal) {
      return CurrentResult(key::kEsc);
    }
    while (open_.size() > 1) CloseTop(ui);
    ShowHelp(ui, open_.back().level);
    return std::nullopt;
  }
  const int hit_level = open_[static_cast<std::size_t>(depth)].level;
  const int hit = ItemAt(hit_level, click.row, click.col);
  // A click on the frame or in a gap changes nothing, and deeper levels stay open.
  if (hit < 0) return std::nullopt;
  while (static_cast<int>(open_.size()) > depth + 1) CloseTop(ui);
  // As the item's letter would: a submenu opens, any other item is picked.
  MoveTo(ui, hit_level, hit);
  return Activate(ui, hit_level);
}

std::optional<MenuResult> Menu::OnLetter(Ui& ui, KeyCode k) {
  const int level_index = open_.back().level;
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  // Both letters are compared in upper case, so case does not matter, and the first item that
  // matches wins. Only the deepest open level is searched.
  const std::uint8_t wanted = UpperCp850(static_cast<std::uint8_t>(k));
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Item& candidate = level.items[i];
    if (candidate.select_pos < 1 || candidate.select_pos > TextLength(candidate.text)) continue;
    const auto letter = static_cast<std::uint8_t>(
        candidate.text[static_cast<std::size_t>(candidate.select_pos - 1)]);
    if (UpperCp850(letter) != wanted) continue;
    MoveTo(ui, level_index, static_cast<int>(i));
    return Activate(ui, level_index);
  }
  return std::nullopt;
}

void Menu::StepAcross(Ui& ui, bool backwards) {
  const int level_index = open_.back().level;
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  // Stepping along the bar applies only with exactly two levels open. Any deeper level falls
  // through to opening the submenu of its own current item.
  const int parent = open_.size() == 2 ? open_[0].level : -1;
  if (level.orientation == Orientation::kVertical && parent >= 0 &&
      levels_[static_cast<std::size_t>(parent)].orientation == Orientation::kHorizontal) {
    // A submenu hanging from the bar: step to the neighbouring bar item's submenu.
    CloseTop(ui);
    const Level& bar = levels_[static_cast<std::size_t>(parent)];
    const int bar_count = static_cast<int>(bar.items.size());
    // Adding bar_count - 1 steps back without a negative remainder: on a bar of 4, item 0 goes to
    // (0 + 3) % 4 = 3. If the new bar item has no submenu, the bar alone stays open.
    MoveTo(ui, parent, (bar.current + (backwards ? bar_count - 1 : 1)) % bar_count);
    if (const int sub = SubmenuOf(bar); sub >= 0) Open(ui, sub);
  } else if (const int sub = SubmenuOf(level); sub >= 0) {
    Open(ui, sub);
  }
}

std::optional<MenuResult> Menu::OnKey(Ui& ui, KeyCode k) {
  const int level_index = open_.back().level;
  const Level& level = levels_[static_cast<std::size_t>(level_index)];
  const int count = static_cast<int>(level.items.size());
  const bool horizontal = level.orientation == Orientation::kHorizontal;
  const bool prev_side = k == key::kLeft || k == key::Ctrl('s');
  const bool next_side = k == key::kRight || k == key::Ctrl('d');
  const bool prev_down = k == key::kUp || k == key::Ctrl('e');
  const bool next_down = k == key::kDown || k == key::Ctrl('x');

  // The orientation decides which arrows walk through the items; the other pair goes to
  // StepAcross. Both directions wrap round: from item 0 of 5, backwards gives (0 + 5 - 1) % 5 = 4.
  if (horizontal ? prev_side : prev_down) {
    MoveTo(ui, level_index, (level.current + count - 1) % count);
  } else if (horizontal ? next_side : next_down) {
    MoveTo(ui, level_index, (level.current + 1) % count);
  } else if (horizontal ? (prev_down || next_down) : (prev_side || next_side)) {
    StepAcross(ui, prev_side);
  } else if (k == key::kHome) {
    MoveTo(ui, level_index, 0);
  } else if (k == key::kEnd) {
    MoveTo(ui, level_index, count - 1);
  } else if (k == key::kEnter) {
    return Activate(ui, level_index);
  } else if (k == key::kEsc) {
    // On the top level Esc ends the choice and still reports the current item's code, so callers
    // must look at the key to tell it from a pick.
    if (open_.size() == 1) return CurrentResult(key::kEsc);
    CloseTop(ui);
    ShowHelp(ui, open_.back().level);
  }
  return std::nullopt;
}

MenuResult Menu::Choose(Ui& ui) {
  // An empty menu cannot be chosen from; Esc lets every caller's loop end.
  if (levels_.empty() || levels_[0].items.empty()) return {0, key::kEsc};
  const MouseScope mouse(ui, true);
  ShowOpenLevels(ui);
  for (;;) {
    const KeyCode k = ReadMovementKey(ui);
    std::optional<MenuResult> result;
    // Select keys are tested first and so win over the letter, arrow or Enter meaning the same key
    // would have.
    if (std::find(select_keys_.begin(), select_keys_.end(), k) != select_keys_.end()) {
      result = CurrentResult(k);
    } else if (key::IsMouse(k)) {
      // Mouse events that are not clicks are dropped here, so that they do not reach the key
      // handlers.
      if (key::IsClick(k)) result = OnClick(ui, key::MouseOf(k));
    } else if (IsCharacterKey(k)) {
      result = OnLetter(ui, k);
    } else {
      result = OnKey(ui, k);
    }
    // The open levels stay on the screen when the choice ends; taking them off is up to the
    // caller, through Erase.
    if (result) return *result;
  }
}

}  // namespace taviro
