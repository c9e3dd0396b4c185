// The mouse adds ways to do what the keys do: in the menus, the lists and the Oui/Non
// choice. Events arrive as mouse key codes, as the terminal decodes them.
#include <gtest/gtest.h>

#include <curses.h>

#include "dialogs/dialogs.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "support/test_app.hpp"
#include "textui/pick.hpp"

namespace taviro {
namespace {

using key::Mouse;
using key::MouseKind;

KeyCode Click(int row, int col) {
  return Mouse(MouseKind::kClick, row, col);
}

TEST(MouseDecoderTest, ButtonsAndCells) {
  struct Case {
    unsigned long buttons;
    int y, x;
    std::optional<KeyCode> key;
  };
  const Case cases[] = {
      {BUTTON1_CLICKED, 0, 37, Click(1, 38)},
      {BUTTON1_DOUBLE_CLICKED, 8, 20, Mouse(MouseKind::kDoubleClick, 9, 21)},
      {BUTTON4_PRESSED, 24, 79, Mouse(MouseKind::kWheelUp, 25, 80)},
      {BUTTON5_PRESSED, 3, 3, Mouse(MouseKind::kWheelDown, 4, 4)},
      {BUTTON3_CLICKED, 3, 3, std::nullopt},   // another button
      {BUTTON1_CLICKED, 25, 3, std::nullopt},  // below the 80 x 25 screen
      {BUTTON1_CLICKED, 3, 80, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeMouse(c.buttons, c.y, c.x), c.key) << c.y << "," << c.x;
  }
  // A mouse code is never a key nor a character.
  const KeyCode k = Click(25, 80);
  EXPECT_TRUE(key::IsMouse(k));
  EXPECT_FALSE(key::IsExtended(k));
  const key::MouseEvent event = key::MouseOf(k);
  EXPECT_EQ(event.row, 25);
  EXPECT_EQ(event.col, 80);
  EXPECT_EQ(event.kind, MouseKind::kClick);
}

TEST(MenuMouseTest, TheBarTheItemsAndOutside) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    int code;
    KeyCode ending;
    int depth_after;
  };
  const Case cases[] = {
      // Résultats on the bar (columns 38 to 48), then Série A on row 5: code 12.
      {"bar then item", {Click(1, 40), Click(5, 42)}, 12, key::kEnter, 2},
      // Fichiers has no submenu: a click picks it as its letter would.
      {"bar item without submenu", {Click(1, 5)}, 1, key::kEnter, 1},
      // A click outside closes the submenu; Esc on the bar then ends the choice.
      {"outside", {Click(1, 40), Click(20, 5), key::kEsc}, 29, key::kEsc, 1},
      // Options > Filtre > Changer through three clicks.
      {"nested", {Click(1, 64), Click(3, 64), Click(6, 58)}, 6, key::kEnter, 3},
      // The wheel and a click on the frame do nothing.
      {"frame and wheel",
       {Click(1, 40), Mouse(MouseKind::kWheelDown, 5, 42), Click(2, 40), key::kEnter},
       10,
       key::kEnter,
       2},
  };
  for (const Case& c : cases) {
    testing::TestApp t;
    for (const KeyCode k : c.keys) t.terminal.Type(k);
    const MenuResult result = t.app.menus.main.Choose(t.app.ui);
    EXPECT_EQ(result.code, c.code) << c.what;
    EXPECT_EQ(result.key, c.ending) << c.what;
    EXPECT_EQ(t.app.menus.main.OpenDepth(), c.depth_after) << c.what;
  }
}

TEST(MenuMouseTest, AClickOutsideAPopUpMenuIsEsc) {
  testing::TestApp t;
  t.terminal.Type(Click(24, 2));
  EXPECT_EQ(t.app.menus.criteria.Choose(t.app.ui).key, key::kEsc);
  t.terminal.Type(Click(5, 14));  // row 5: item 3 of the criteria menu
  const MenuResult picked = t.app.menus.criteria.Choose(t.app.ui);
  EXPECT_EQ(picked.code, 3);
  EXPECT_EQ(picked.key, key::kEnter);
}

TEST(PickMouseTest, ClickMakesCurrentSecondClickOrDoubleClickPicksWheelMoves) {
  const std::vector<std::string> names = {"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    bool picked;
    int current;
  };
  // The window's interior starts on row 9 (rect top 8 + frame), column 17.
  const Case cases[] = {
      {"click then click", {Click(10, 20), Click(10, 20)}, true, 2},
      {"double click", {Mouse(MouseKind::kDoubleClick, 11, 20)}, true, 3},
      {"click then Esc", {Click(12, 20), key::kEsc}, false, 4},
      {"wheel",
       {Mouse(MouseKind::kWheelDown, 3, 3), Mouse(MouseKind::kWheelDown, 3, 3),
        Mouse(MouseKind::kWheelUp, 3, 3), key::kEnter},
       true,
       2},
      {"click outside", {Click(3, 3), key::kEnter}, true, 1},
  };
  for (const Case& c : cases) {
    testing::TestApp t;
    for (const KeyCode k : c.keys) t.terminal.Type(k);
    const PickResult result =
        Pick(t.app.ui, NamePick(t.app.ui, names, names.size(), {16, 8, 50, 17}), 1);
    EXPECT_EQ(result.by_enter, c.picked) << c.what;
    EXPECT_EQ(result.current, c.current) << c.what;
  }
}

TEST(OuiNonMouseTest, AClickOnAnAnswerGivesIt) {
  struct Case {
    KeyCode click;
    bool oui;
  };
  const Case cases[] = {
      {Click(13, 44), true}, {Click(13, 48), true}, {Click(13, 49), false}, {Click(13, 53), false}};
  for (const Case& c : cases) {
    testing::TestApp t;
    t.terminal.Type(c.click);
    EXPECT_EQ(OuiNonChoice(t.app.ui, 13, 44, 49), c.oui);
  }
  // Elsewhere a click does nothing.
  testing::TestApp t;
  t.terminal.Type({Click(12, 44), Click(13, 43), key::kRight, key::kEnter});
  EXPECT_FALSE(OuiNonChoice(t.app.ui, 13, 44, 49));
}

}  // namespace
}  // namespace taviro
