// The command table: every command of the main menu tree, declared once. The main menu
// is built from it and the main loop dispatches through it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace taviro {

struct App;
class Menu;

// How the main loop prepares the screen around a command and restores it afterwards.
enum class Staging {
  // The menu stays open and the command works beside it.
  kBesideMenu,
  // The menu is erased and row 1 blanked; the command draws in the main window, and
  // the loop puts nothing back (the cards).
  kInMainWindow,
  // The menu is erased, row 1 blanked and the main window taken off the screen; the
  // main window and the menu bar's row come back afterwards (tables, histograms).
  kFullScreen,
  // As kFullScreen, but the command starts in the main window and takes it off the
  // screen itself (Résultats > Tous: the cards, then the tables).
  kMainWindowThenFullScreen,
};

using CommandHandler = void (*)(App& app);

struct Command {
  int depth;              // 0 the menu bar, 1 a bar item's submenu, 2 a submenu of that
  std::string_view text;  // UTF-8, the select letter marked "~X~"
  int position;           // column on the menu bar, row in a submenu (display position)
  int code;
  CommandHandler handler;  // none for an item that opens a submenu
  Staging staging;
  std::string_view help;  // UTF-8, the help line on row 25
  // For an item that opens a submenu: the top-left corner of the submenu's box.
  int submenu_left = 0;
  int submenu_top = 0;
};

// The whole tree in menu order, each submenu right after the item that opens it.
std::span<const Command> CommandTable();
// The command that runs for a code, or nullptr (codes that only open submenus).
const Command* CommandOfCode(int code);

// A menu text cut around its marked select letter (letter empty when none is marked).
struct ItemText {
  std::string_view before;
  std::string_view letter;
  std::string_view after;

  // The text as the menu shows it, without the marks.
  std::string Plain() const {
    return std::string(before) + std::string(letter) + std::string(after);
  }
};
ItemText SplitItemText(std::string_view marked);

// A command as the menus name it, from the menu bar down, its items' texts without
// their blanks: "Résultats > Série A".
std::string CommandPath(const Command& command);

// Builds the main menu from the table.
void BuildMainMenu(Menu& menu);

}  // namespace taviro
