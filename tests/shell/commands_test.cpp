#include "shell/commands.hpp"

#include <gtest/gtest.h>

#include <set>

namespace taviro {
namespace {

TEST(CommandTableTest, EveryCodeTheMenuCanReturnHasOneCommandOrNone) {
  // Codes 19 and 28 to 32 run nothing: 28 to 32 only open the bar's submenus.
  for (int code = 0; code <= 32; ++code) {
    int with_handler = 0;
    for (const Command& command : CommandTable()) {
      if (command.code == code && command.handler != nullptr) ++with_handler;
    }
    const bool runs = code != 19 && code < 28;
    EXPECT_EQ(with_handler, runs ? 1 : 0) << code;
    EXPECT_EQ(CommandOfCode(code) != nullptr, runs) << code;
  }
}

TEST(CommandTableTest, StagingOfEachCode) {
  // What the main loop does around a command: the menu stays for codes up to 9; the
  // cards stay in the main window; Tous starts there; every other report needs the
  // whole screen.
  for (int code = 0; code <= 27; ++code) {
    const Command* command = CommandOfCode(code);
    if (command == nullptr) continue;
    Staging expected = Staging::kFullScreen;
    if (code <= 9) expected = Staging::kBesideMenu;
    if (code == 10) expected = Staging::kMainWindowThenFullScreen;
    if (code == 18) expected = Staging::kInMainWindow;
    EXPECT_EQ(command->staging, expected) << code;
  }
}

TEST(CommandTableTest, SubmenusFollowTheItemsThatOpenThem) {
  const auto table = CommandTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const bool opens = i + 1 < table.size() && table[i + 1].depth > table[i].depth;
    if (opens) {
      EXPECT_EQ(table[i + 1].depth, table[i].depth + 1) << table[i].text;
      EXPECT_EQ(table[i].handler, nullptr) << table[i].text;
      EXPECT_GT(table[i].submenu_left, 0) << table[i].text;
    } else {
      EXPECT_EQ(table[i].submenu_left, 0) << table[i].text;
    }
  }
}

TEST(CommandTableTest, SelectLetterMarks) {
  struct Case {
    std::string_view marked, before, letter, after;
  };
  const Case cases[] = {
      {" ~F~ichiers ", " ", "F", "ichiers "},
      {"~S~élection", "", "S", "élection"},
      {"Série T", "Série T", "", ""},
  };
  for (const Case& c : cases) {
    const ItemText text = SplitItemText(c.marked);
    EXPECT_EQ(text.before, c.before) << c.marked;
    EXPECT_EQ(text.letter, c.letter) << c.marked;
    EXPECT_EQ(text.after, c.after) << c.marked;
  }
}

}  // namespace
}  // namespace taviro
