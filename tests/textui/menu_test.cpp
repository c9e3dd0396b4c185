/*
 * Drives a Menu with scripted keys and checks the result, the levels left open and the cells on
 * the screen. Choose takes the queued keys, draws on ui.screen and returns a code with the key
 * that ended it; the tests then look at that screen or at the copies the terminal took at its
 * reads. The same menu and screen last for a whole test, so a second Choose starts from what the
 * first left open. Keys have to be queued before Choose is called.
 */
#include "textui/menu.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/screen_assert.hpp"
#include "support/scripted_terminal.hpp"
#include "support/virtual_clock.hpp"
#include "textui/ui.hpp"

namespace taviro {
namespace {

using testing::AttrAt;
using testing::AttrsAre;
using testing::TextAt;

// The colours differ from one another and from the 0x07 of the background, so an attribute read
// back from a cell tells which role it was drawn with.
constexpr MenuColours kColours{0x71, 0x72, 0x70, 0x0F, 0x74, 0x1E};

// A bar of three items; Beta and Gamma have submenus, Beta's "Three" one more level.
//   bar:   " Alpha " (cols 2-8), " Beta " (10-15), " Gamma " (16-22)
//   Beta:  box cols 9-17, rows 2-6: "One", "Two", "Three" (select letters O, T, h)
//   Three: box cols 14-19, rows 5-8: "Xa", "Yb"
//   Gamma: box cols 16-22, rows 2-5: "Gee", "Haw"
Menu SmallMenu(std::vector<KeyCode> select_keys = {key::kF1}) {
  // Items go to the level opened last and not yet closed, and a new level becomes the submenu of
  // the item added just before it. Each OpenLevel therefore needs its CloseLevel: one missing
  // after Yb would put Gamma into Beta's box instead of on the bar.
  Menu menu(std::move(select_keys), kColours);
  menu.OpenLevel(2, 1, 25, Orientation::kHorizontal, std::nullopt);
  menu.AddItem(" Alpha ", 1, 2, 1, " help alpha");
  menu.AddItem(" Beta ", 9, 2, 2, " help beta");
  menu.OpenLevel(9, 2, 25, Orientation::kVertical, kMenuFrame);
  menu.AddItem("One", 1, 1, 21, " help one");
  menu.AddItem("Two", 2, 1, 22, " help two");
  // T already picks Two, so Three is picked by its second letter, h. As the longest item it sets
  // the box width: two frame columns, two blanks and five letters make 9, columns 9 to 17.
  menu.AddItem("Three", 3, 2, 23, " help three");
  menu.OpenLevel(14, 5, 25, Orientation::kVertical, kMenuFrame);
  menu.AddItem("Xa", 1, 1, 231, "");
  menu.AddItem("Yb", 2, 1, 232, "");
  menu.CloseLevel();
  menu.CloseLevel();
  menu.AddItem(" Gamma ", 15, 2, 3, " help gamma");
  menu.OpenLevel(15, 2, 25, Orientation::kVertical, kMenuFrame);
  menu.AddItem("Gee", 1, 1, 31, "");
  menu.AddItem("Haw", 2, 1, 32, "");
  menu.CloseLevel();
  menu.CloseLevel();
  menu.Reset();
  return menu;
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    // A background that shows whether a level restores what it covered.
    for (int r = 1; r <= kScreenRows; ++r) ui.screen.FastWrite(std::string(80, '.'), r, 1, 0x07);
    background = ui.screen.cells();
  }

  // Queues the keys, then lets the menu run until one of them ends the choice. The script must be
  // empty afterwards: a key left over means the choice ended too early, even if code and key
  // happen to match.
  MenuResult Choose(std::initializer_list<KeyCode> keys) {
    terminal.Type(keys);
    const MenuResult result = menu.Choose(ui);
    EXPECT_TRUE(terminal.ScriptEmpty());
    return result;
  }

  // Members are built in the order declared: the clock needs the terminal and Ui needs both, so
  // these three must keep their places.
  testing::ScriptedTerminal terminal;
  testing::VirtualClock clock{terminal};
  Ui ui{terminal, clock};
  Menu menu = SmallMenu();
  ScreenCells background;
};

struct KeyCase {
  const char* name;
  std::vector<KeyCode> keys;
  // Code of the item current at the end, also after Esc or a select key; ending then tells how the
  // choice ended. A pick by letter reports Enter.
  int code;
  KeyCode ending;
  int depth;  // open levels after the choice
};

constexpr KeyCode kEnter = key::kEnter;
constexpr KeyCode kEsc = key::kEsc;
constexpr KeyCode kLeft = key::kLeft;
constexpr KeyCode kRight = key::kRight;
constexpr KeyCode kUp = key::kUp;
constexpr KeyCode kDown = key::kDown;
constexpr KeyCode kHome = key::kHome;
constexpr KeyCode kEnd = key::kEnd;
// Only a prefix: followed by Ctrl-C it stands for End, by Ctrl-R for Home.
constexpr KeyCode kCtrlQ = key::Ctrl('q');

// Each row gets a fresh fixture and so starts on Alpha with only the bar open.
// UpWrapsInSubmenuAndEnterOpensNextLevel, for one: Right makes Beta current, Down opens its box on
// One, Up wraps to Three, Enter opens Three's box on Xa and the last Enter picks 231 with three
// levels open. Left and Right step along the bar from a submenu that hangs directly on it; one
// level deeper, on an item without a submenu, they do nothing.
const KeyCase kKeyCases[] = {
    {"EnterOnBarItemWithoutSubmenu", {kEnter}, 1, kEnter, 1},
    {"EnterOpensSubmenu", {kRight, kEnter, kEnter}, 21, kEnter, 2},
    {"LeftWrapsToLastBarItem", {kLeft, kEnter, kEnter}, 31, kEnter, 2},
    {"RightWrapsToFirstBarItem", {kRight, kRight, kRight, kEnter}, 1, kEnter, 1},
    {"CtrlSAndCtrlDMoveOnTheBar",
     {key::Ctrl('d'), key::Ctrl('d'), key::Ctrl('s'), kEnter, kEnter},
     21,
     kEnter,
     2},
    {"DownOnBarOpensSubmenu", {kRight, kDown, kEnter}, 21, kEnter, 2},
    {"UpOnBarOpensSubmenu", {kRight, kUp, kEnter}, 21, kEnter, 2},
    {"CtrlXOnBarOpensSubmenu", {kRight, key::Ctrl('x'), kEnter}, 21, kEnter, 2},
    {"DownOnBarItemWithoutSubmenuDoesNothing", {kDown, kEnter}, 1, kEnter, 1},
    {"DownWrapsInSubmenu", {kRight, kDown, kDown, kDown, kDown, kEnter}, 21, kEnter, 2},
    {"UpWrapsInSubmenuAndEnterOpensNextLevel",
     {kRight, kDown, kUp, kEnter, kEnter},
     231,
     kEnter,
     3},
    {"CtrlEAndCtrlXInSubmenu",
     {kRight, kDown, key::Ctrl('x'), key::Ctrl('x'), key::Ctrl('e'), kEnter},
     22,
     kEnter,
     2},
    {"EndOnTheBar", {kEnd, kEnter, kEnter}, 31, kEnter, 2},
    {"HomeOnTheBar", {kEnd, kHome, kEnter}, 1, kEnter, 1},
    {"EndInSubmenu", {kEnd, kEnter, kEnd, kEnter}, 32, kEnter, 2},
    {"HomeInSubmenu", {kRight, kDown, kEnd, kHome, kEnter}, 21, kEnter, 2},
    {"CtrlQCtrlCIsEnd",
     {kCtrlQ, key::Ctrl('c'), kDown, kCtrlQ, key::Ctrl('c'), kEnter},
     32,
     kEnter,
     2},
    {"CtrlQCtrlRIsHome",
     {kRight, kDown, kDown, kDown, kCtrlQ, key::Ctrl('r'), kEnter},
     21,
     kEnter,
     2},
    {"CtrlCAloneIsNoEnd", {key::Ctrl('c'), kEnter}, 1, kEnter, 1},
    {"LowerCaseLetters", {'b', 't'}, 22, kEnter, 2},
    {"UpperCaseLetters", {'B', 'T'}, 22, kEnter, 2},
    {"UpperCaseLetterInSubmenu", {'g', 'H'}, 32, kEnter, 2},
    {"LetterOpensNextLevel", {'b', 'h', 'Y'}, 232, kEnter, 3},
    {"LetterOnBarEndsAtOnce", {kRight, 'a'}, 1, kEnter, 1},
    {"UnknownLetterDoesNothing", {'z', kEnter}, 1, kEnter, 1},
    {"EscOnBarEndsWithCurrentCode", {kRight, kEsc}, 2, kEsc, 1},
    {"EscInSubmenuClosesIt", {kRight, kDown, kEsc, kEsc}, 2, kEsc, 1},
    {"EscInDeepLevelClosesOnlyIt", {'b', 'h', kEsc, kEnter, kEnter}, 231, kEnter, 3},
    {"RightInBarSubmenuStepsToNextSubmenu", {kRight, kDown, kRight, kEnter}, 31, kEnter, 2},
    {"CtrlDInBarSubmenuStepsToNextSubmenu", {kRight, kDown, key::Ctrl('d'), kEnter}, 31, kEnter, 2},
    {"LeftInBarSubmenuToItemWithoutSubmenu", {kRight, kDown, kLeft, kEnter}, 1, kEnter, 1},
    {"RightWrapsFromLastSubmenu", {kEnd, kDown, kRight, kEnter}, 1, kEnter, 1},
    {"RightInDeepLevelDoesNotStep", {'b', 'h', kRight, kLeft, kEnter}, 231, kEnter, 3},
    {"SelectKeyEndsOnCurrentItem", {kRight, kDown, kDown, key::kF1}, 22, key::kF1, 2},
    {"SelectKeyOnTheBar", {kEnd, key::kF1}, 3, key::kF1, 1},
};

class MenuKeyTest : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeyTest, EndsWithCodeAndKey) {
  const KeyCase& c = GetParam();
  // The keys are in a vector, which cannot become the initializer list that the fixture's Choose
  // takes, so they are queued one by one here.
  for (KeyCode k : c.keys) terminal.Type(k);
  const MenuResult result = menu.Choose(ui);
  EXPECT_TRUE(terminal.ScriptEmpty());
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(result.key, c.ending);
  EXPECT_EQ(menu.OpenDepth(), c.depth);
}

INSTANTIATE_TEST_SUITE_P(KeyTable, MenuKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// Enter opens the level of Sub, Enter on Sub the level of Deep, and Left on Deep the level of
// Deepest; it does not step along the bar, as this level does not hang on it directly. The last
// Enter picks code 4.
TEST_F(MenuTest, RightInDeepLevelOpensTheCurrentItemsSubmenu) {
  // A deeper level whose current item has a submenu: Right and Left open it.
  Menu deep({}, kColours);
  deep.OpenLevel(2, 1, 0, Orientation::kHorizontal, std::nullopt);
  deep.AddItem(" Bar ", 1, 2, 1, "");
  deep.OpenLevel(2, 2, 0, Orientation::kVertical, kMenuFrame);
  deep.AddItem("Sub", 1, 1, 2, "");
  deep.OpenLevel(8, 3, 0, Orientation::kVertical, kMenuFrame);
  deep.AddItem("Deep", 1, 1, 3, "");
  deep.OpenLevel(14, 4, 0, Orientation::kVertical, kMenuFrame);
  deep.AddItem("Deepest", 1, 1, 4, "");
  deep.CloseLevel();
  deep.CloseLevel();
  deep.CloseLevel();
  deep.CloseLevel();
  deep.Reset();
  terminal.Type({kEnter, kEnter, kLeft, kEnter});
  const MenuResult result = deep.Choose(ui);
  EXPECT_EQ(result.code, 4);
  EXPECT_EQ(deep.OpenDepth(), 4);
}

TEST_F(MenuTest, F1OutsideTheSelectKeysDoesNothing) {
  // With no select keys F1 must neither end the choice nor move anything: it is tried on Alpha, on
  // Beta and inside the submenu, and Enter still picks One, 21.
  menu = SmallMenu({});
  const MenuResult result = Choose({key::kF1, kRight, key::kF1, kDown, key::kF1, kEnter});
  EXPECT_EQ(result.code, 21);
  EXPECT_EQ(result.key, kEnter);
}

// The letters 187 to 211 of code page 850 carry the numbers the PC gives the function
// and cursor keys (╗ is F1, ╦ Left, Ë Del); typed, they are select letters like any other.
class MenuLetterAsKeyTest : public MenuTest, public ::testing::WithParamInterface<int> {};

// Where char is signed, letter is negative while the typed key stays 187 to 211, so the match has
// to treat them as the same byte. F1 is a select key here: 187 taken as F1 would end on Alpha with
// code 1 instead of picking 2.
TEST_P(MenuLetterAsKeyTest, PicksTheItemOfThatLetterAndIsNoKey) {
  const char letter = static_cast<char>(GetParam());
  menu = Menu({key::kF1}, kColours);
  menu.OpenLevel(2, 1, 25, Orientation::kHorizontal, std::nullopt);
  menu.AddItem(" Alpha ", 1, 2, 1, "");
  menu.AddItem(std::string(" ") + letter + "ta ", 9, 2, 2, "");
  menu.AddItem(" Gamma ", 15, 2, 3, "");
  menu.CloseLevel();
  menu.Reset();
  const MenuResult result = Choose({'z', GetParam()});
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.key, kEnter);
}

INSTANTIATE_TEST_SUITE_P(Cp850, MenuLetterAsKeyTest, ::testing::Range(187, 212));

// The second choice is given Enter alone and returns 22 again, because Beta's box is still open
// with Two current. The last one needs two Esc, one to close the box and one to end on the bar.
TEST_F(MenuTest, KeepsOpenLevelsAndCurrentItemsAcrossChoices) {
  EXPECT_EQ(Choose({kRight, kDown, kDown, kEnter}).code, 22);
  EXPECT_EQ(menu.OpenDepth(), 2);
  EXPECT_EQ(menu.CurrentPosition(), 2);
  // The levels stay drawn after the choice.
  EXPECT_EQ(TextAt(ui.screen, 4, 9, 9), "│ Two   │");

  EXPECT_EQ(Choose({kEnter}).code, 22);
  EXPECT_EQ(Choose({kUp, kEnter}).code, 21);
  EXPECT_EQ(Choose({kEsc, kEsc}).key, kEsc);
  EXPECT_EQ(menu.OpenDepth(), 1);
  EXPECT_EQ(menu.CurrentPosition(), 9);  // Beta still current on the bar
}

// A command may overwrite the help row between two choices. Choose must draw it again before it
// reads a key: F1 ends this choice without a move, so no change of item could have caused the
// redraw.
TEST_F(MenuTest, RedrawsHelpRowWhenAChoiceResumes) {
  Choose({kRight, kDown, kEnter});
  ui.screen.FastWrite("written by a command", 25, 1, 0x07);
  terminal.Type(key::kF1);
  menu.Choose(ui);
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 10), " help one ");
}

// Depth 0 after the erase means that nothing is drawn, not that the path is forgotten: the next
// Choose opens Beta's and Three's boxes again with Yb current and so returns 232 on F1.
TEST_F(MenuTest, EraseKeepsThePathAndReopensIt) {
  Choose({'b', 'h', kDown, key::kF1});
  ASSERT_EQ(menu.OpenDepth(), 3);
  menu.Erase(ui, false);
  EXPECT_EQ(menu.OpenDepth(), 0);
  EXPECT_EQ(ui.screen.cells(), background);

  terminal.Type(key::kF1);
  const MenuResult result = menu.Choose(ui);
  EXPECT_EQ(result.code, 232);
  EXPECT_EQ(menu.OpenDepth(), 3);
  EXPECT_EQ(TextAt(ui.screen, 7, 14, 6), "│ Yb │");
  // Three's box starts on column 14 and lies over Beta's, cutting the item off after Thr; the
  // levels have to be reopened from the bar inwards for this.
  EXPECT_EQ(TextAt(ui.screen, 5, 9, 6), "│ Thr┌");
  EXPECT_EQ(TextAt(ui.screen, 1, 10, 6), " Beta ");

  // Erasing twice keeps the remembered path.
  menu.Erase(ui, false);
  menu.Erase(ui, false);
  terminal.Type(key::kF1);
  EXPECT_EQ(menu.Choose(ui).code, 232);
}

TEST_F(MenuTest, EraseWithResetStartsAgainFromTheFirstItem) {
  Choose({'b', 't'});
  menu.Erase(ui, true);
  EXPECT_EQ(ui.screen.cells(), background);
  EXPECT_EQ(Choose({kEnter}).code, 1);
  EXPECT_EQ(menu.OpenDepth(), 1);
  // 21 and not 22: the reset also put the submenu's own current item back to One, not just the
  // bar's to Alpha.
  EXPECT_EQ(Choose({kRight, kDown, kEnter}).code, 21);
}

// Closing a level by a call must do what Esc does: put back the part of Beta's box that Three's
// covered and show the help of the item it hung on.
TEST_F(MenuTest, CloseInnermostRemovesTheDeepestSubmenu) {
  Choose({'b', 'h', 'x'});
  ASSERT_EQ(menu.OpenDepth(), 3);
  menu.CloseInnermost(ui);
  EXPECT_EQ(menu.OpenDepth(), 2);
  EXPECT_EQ(TextAt(ui.screen, 7, 14, 6), "......");
  EXPECT_EQ(TextAt(ui.screen, 6, 9, 11), "└───────┘..");
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 12), " help three ");

  // The choice carries on in Beta's submenu with Three current.
  EXPECT_EQ(Choose({kUp, kEnter}).code, 22);

  menu.CloseInnermost(ui);
  menu.CloseInnermost(ui);  // never the top level
  EXPECT_EQ(menu.OpenDepth(), 1);
  EXPECT_EQ(ui.screen.At(2, 9).ch, '.');
}

TEST_F(MenuTest, CloseInnermostWhileErasedShortensThePath) {
  Choose({'b', 'h', 'x'});
  menu.Erase(ui, false);
  // Nothing is on the screen now, so the call takes the last level off the remembered path; the
  // next choice reopens two levels instead of three.
  menu.CloseInnermost(ui);
  const MenuResult result = Choose({key::kF1});
  EXPECT_EQ(result.code, 23);  // Beta's submenu reopens, Three current, its submenu closed
  EXPECT_EQ(menu.OpenDepth(), 2);
  EXPECT_EQ(TextAt(ui.screen, 6, 14, 6), "───┘..");
}

TEST_F(MenuTest, DrawsBarAndSubmenuAtTheirCellsInTheirColours) {
  Choose({kRight, kDown, kDown, key::kF1});

  // The bar: texts unchanged from column left + display position - 1.
  EXPECT_EQ(TextAt(ui.screen, 1, 1, 23), ". Alpha   Beta  Gamma .");
  EXPECT_EQ(AttrAt(ui.screen, 1, 1), 0x07);
  EXPECT_EQ(AttrAt(ui.screen, 1, 2), kColours.body);
  EXPECT_EQ(AttrAt(ui.screen, 1, 3), kColours.select);  // A
  EXPECT_TRUE(AttrsAre(ui.screen, 1, 4, 6, kColours.body));
  EXPECT_TRUE(AttrsAre(ui.screen, 1, 10, 6, kColours.current));  // " Beta " wholly
  EXPECT_EQ(AttrAt(ui.screen, 1, 17), kColours.select);          // G
  EXPECT_EQ(AttrAt(ui.screen, 1, 23), 0x07);

  EXPECT_EQ(menu.LevelBox(0), (Rect{2, 1, 22, 1}));
  EXPECT_EQ(menu.LevelBox(1), (Rect{9, 2, 17, 6}));
  // Three's box is not open, yet its rectangle is known. The index follows the order in which
  // SmallMenu opened the levels: bar 0, Beta 1, Three 2.
  EXPECT_EQ(menu.LevelBox(2), (Rect{14, 5, 19, 8}));

  // The submenu: framed box, item n on row top + n, a blank then the padded text.
  EXPECT_EQ(TextAt(ui.screen, 2, 8, 11), ".┌───────┐.");
  EXPECT_EQ(TextAt(ui.screen, 3, 9, 9), "│ One   │");
  EXPECT_EQ(TextAt(ui.screen, 4, 9, 9), "│ Two   │");
  EXPECT_EQ(TextAt(ui.screen, 5, 9, 9), "│ Three │");
  EXPECT_EQ(TextAt(ui.screen, 6, 8, 11), ".└───────┘.");
  EXPECT_EQ(TextAt(ui.screen, 7, 9, 9), ".........");
  EXPECT_TRUE(ui.screen.At(2, 9).line_drawing);
  EXPECT_TRUE(AttrsAre(ui.screen, 2, 9, 9, kColours.frame));
  EXPECT_EQ(AttrAt(ui.screen, 3, 9), kColours.frame);
  EXPECT_EQ(AttrAt(ui.screen, 3, 10), kColours.body);
  EXPECT_EQ(AttrAt(ui.screen, 3, 11), kColours.select);  // O
  EXPECT_TRUE(AttrsAre(ui.screen, 3, 12, 5, kColours.body));
  EXPECT_TRUE(AttrsAre(ui.screen, 4, 10, 7, kColours.current));  // current item, padding too
  EXPECT_EQ(AttrAt(ui.screen, 5, 11), kColours.body);
  EXPECT_EQ(AttrAt(ui.screen, 5, 12), kColours.select);  // h, the second letter
  EXPECT_EQ(AttrAt(ui.screen, 3, 17), kColours.frame);

  // The help row: the current item's help from column 1, the rest blank, help colour.
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 80), " help two" + std::string(71, ' '));
  EXPECT_TRUE(AttrsAre(ui.screen, 25, 1, 80, kColours.help));
}

TEST_F(MenuTest, HelpRowFollowsTheCurrentItem) {
  Choose({kRight, key::kF1});
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 11), " help beta ");
  // Each screen the user saw: bar help, then Beta's, then the submenu's.
  EXPECT_EQ(TextAt(terminal.screens_at_read[0], 25, 1, 11), " help alpha");
  Choose({kDown, kDown, key::kF1});
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 10), " help two ");
  // Closing the submenu brings back what was under it, the bar's help row included.
  Choose({kEsc, key::kF1});
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 11), " help beta ");
  EXPECT_EQ(TextAt(ui.screen, 3, 9, 9), ".........");
}

// The outermost level is vertical here, so Esc ends the choice at once and reports the current
// item, Intervalle. Valeur simple sets the width: 13 characters, two blanks and two frame columns
// make 17, columns 29 to 45. Moving the top from 8 to 10 takes the bottom from 11 to 13.
TEST_F(MenuTest, VerticalOnlyMenuEndsWithEscAndMovesItsBox) {
  Menu choice({}, kColours);
  choice.OpenLevel(29, 8, 0, Orientation::kVertical, kMenuFrame);
  choice.AddItem("Valeur simple", 1, 1, 1, "");
  choice.AddItem("Intervalle", 2, 1, 2, "");
  choice.CloseLevel();
  choice.Reset();
  EXPECT_EQ(choice.LevelBox(0), (Rect{29, 8, 45, 11}));

  choice.MoveBox(29, 10);
  EXPECT_EQ(choice.LevelBox(0), (Rect{29, 10, 45, 13}));
  terminal.Type({kDown, kEsc});
  const MenuResult result = choice.Choose(ui);
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.key, kEsc);
  EXPECT_EQ(choice.OpenDepth(), 1);
  EXPECT_EQ(TextAt(ui.screen, 11, 29, 17), "│ Valeur simple │");
  EXPECT_EQ(TextAt(ui.screen, 12, 29, 17), "│ Intervalle    │");
  // No help row: row 25 untouched.
  EXPECT_EQ(TextAt(ui.screen, 25, 1, 3), "...");

  choice.Erase(ui, false);
  EXPECT_EQ(ui.screen.cells(), background);
  terminal.Type({'v'});
  EXPECT_EQ(choice.Choose(ui).code, 1);
}

// A menu with no levels has no item to wait on, so it must return Esc without reading a key.
TEST_F(MenuTest, EmptyMenuEndsAtOnceWithEsc) {
  Menu empty;
  const MenuResult result = empty.Choose(ui);
  EXPECT_EQ(result.key, kEsc);
  EXPECT_EQ(terminal.reads, 0);
}

}  // namespace
}  // namespace taviro
