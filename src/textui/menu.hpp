// Pull-down menus: a horizontal bar and framed vertical levels, with select letters,
// help lines and a select-key set. Each level keeps its current item, and the levels
// that are open stay open from one menu choice to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/terminal.hpp"
#include "textui/screen.hpp"

namespace taviro {

struct Ui;

enum class Orientation { kHorizontal, kVertical };

struct MenuColours {
  std::uint8_t frame = 0x70;
  std::uint8_t header = 0x70;
  std::uint8_t body = 0x70;
  std::uint8_t current = 0x0F;
  std::uint8_t select = 0x74;
  std::uint8_t help = 0x0F;
};

struct MenuResult {
  int code = 0;
  KeyCode key = 0;  // Enter (also for an item picked by its letter), Esc or a select key
};

class Menu {
 public:
  Menu() = default;
  Menu(std::vector<KeyCode> select_keys, MenuColours colours);

  // Building. The first OpenLevel makes the top level; each later one makes the
  // sub-level of the item added last, until CloseLevel returns to the parent level.
  void OpenLevel(int left, int top, int help_row, Orientation orientation,
                 std::optional<FrameSet> frame, std::string header = {});
  void AddItem(std::string text, int display_pos, int select_pos, int code, std::string help);
  void CloseLevel();
  // The first item of every level becomes current.
  void Reset();

  // Runs the menu until an item without a submenu is picked, Esc on the top level, or a
  // select key. Reopens on the screen the levels left open by the previous choice.
  MenuResult Choose(Ui& ui);
  // Takes every open level off the screen. With reset false each level keeps its
  // current item and the next choice opens the same levels again.
  void Erase(Ui& ui, bool reset);
  // Closes the deepest open submenu (never the top level).
  void CloseInnermost(Ui& ui);
  // Moves the top level's box so that its top-left corner is at (left, top).
  void MoveBox(int left, int top);

  // For tests and callers that need to know where the menu stands.
  int OpenDepth() const { return static_cast<int>(open_.size()); }
  // Display position (1-based) of the current item of the deepest open level, or of
  // the top level when nothing is open.
  int CurrentPosition() const;
  // The current item of the deepest open level (of the top level when nothing is open),
  // as its place in the order the items were added (from 0); -1 for an empty menu.
  int CurrentItem() const;
  // Outer box of a level on the screen (the bar's row for a horizontal level).
  Rect LevelBox(int level) const;
  // The screen row of the top level's item at that display position (a vertical level).
  int ItemRow(int display_pos) const;

 private:
  struct Item {
    std::string text;
    int display_pos = 1;
    int select_pos = 0;
    int code = 0;
    std::string help;
    int sub_level = -1;
    int id = 0;  // the order in which it was added
  };
  struct Level {
    int left = 1;
    int top = 1;
    int help_row = 0;
    Orientation orientation = Orientation::kVertical;
    std::optional<FrameSet> frame;
    std::string header;
    std::vector<Item> items;  // in display order
    int current = 0;          // index into items
    int parent = -1;
  };
  struct OpenLevelState {
    int level = 0;
    ScreenCells saved;  // screen before the level (and its help row) was drawn
  };

  // The item of the level on that screen cell, or -1.
  int ItemAt(int level, int row, int col) const;
  // The submenu of the level's current item, or -1 (none, or one without items).
  int SubmenuOf(const Level& level) const;

  // The steps of a choice. Each handler of a key either ends the choice with a result or
  // leaves it going on (nullopt).
  void ShowOpenLevels(Ui& ui);
  void MoveTo(Ui& ui, int level, int item);
  // The choice ending on the deepest open level's current item, by that key.
  MenuResult CurrentResult(KeyCode k) const;
  // Enter on the level's current item: its submenu opens, or the choice ends with its code.
  std::optional<MenuResult> Activate(Ui& ui, int level);
  std::optional<MenuResult> OnClick(Ui& ui, const key::MouseEvent& click);
  std::optional<MenuResult> OnLetter(Ui& ui, KeyCode k);
  // The arrows, Home, End, Enter and Esc.
  std::optional<MenuResult> OnKey(Ui& ui, KeyCode k);
  // Left or Right in a submenu, Up or Down on the bar.
  void StepAcross(Ui& ui, bool backwards);
  void Draw(Ui& ui, int level) const;
  void Open(Ui& ui, int level);
  void CloseTop(Ui& ui);
  void ShowHelp(Ui& ui, int level) const;

  std::vector<KeyCode> select_keys_;
  MenuColours colours_;
  std::vector<Level> levels_;
  std::vector<int> building_;         // levels being built
  std::vector<OpenLevelState> open_;  // on the screen, top level first
  std::vector<int> remembered_;       // levels to reopen after Erase(false)
  int item_count_ = 0;
};

}  // namespace taviro
