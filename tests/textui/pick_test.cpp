/*
 * Runs Pick on a scripted terminal and checks the item it ends on, how it ended and how its window
 * looked. Each Run queues its keys, builds a request over names and calls Pick, which reads until
 * Enter or Esc and then takes its window off the screen. What the user saw is therefore read from
 * the copies the terminal keeps at its reads: in a test's first Run, entry n shows the effect of
 * the first n keys. The names must be filled in before Run, because the request takes its count
 * from them.
 */
#include "textui/pick.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "codepage/cp850.hpp"
#include "codepage/letter_case.hpp"
#include "support/screen_assert.hpp"
#include "support/scripted_terminal.hpp"
#include "support/virtual_clock.hpp"
#include "textui/ui.hpp"

namespace taviro {
namespace {

using testing::AttrAt;
using testing::AttrsAre;
using testing::TextAt;

constexpr PickColours kColours{0x70, 0x71, 0x72, 0x0F};

// The name lists' window: corners (16, 8) and (50, 17), interior columns 17 to 49.
class PickTest : public ::testing::Test {
 protected:
  PickTest() {
    for (int r = 1; r <= kScreenRows; ++r) ui.screen.FastWrite(std::string(80, '.'), r, 1, 0x07);
    background = ui.screen.cells();
  }

  // Cp turns UTF-8 into code page 850, one byte a character, so that an accented letter takes one
  // cell and one key code.
  void SetNames(std::vector<std::string> utf8_names) {
    names.clear();
    for (const std::string& name : utf8_names) names.push_back(Cp(name));
  }
  void SetCount(int count) {
    names.clear();
    for (int i = 1; i <= count; ++i) names.push_back("NAME" + std::to_string(i));
  }

  PickRequest Request(bool search = true) {
    PickRequest request;
    // Items are numbered from 1, hence the i - 1. The callback reads names through this, so the
    // fixture must outlive the request.
    request.item_text = [this](int i) {
      return ' ' + names[static_cast<std::size_t>(i - 1)] + ' ';
    };
    request.count = static_cast<int>(names.size());
    // The frame leaves rows 9 to 16, eight items at a time; the paging and scrolling tests count
    // on that number.
    request.rect = Rect{16, 8, 50, 17};
    request.framed = true;
    request.colours = kColours;
    request.header = " Liste ";
    request.search = search;
    return request;
  }

  PickResult Run(std::vector<KeyCode> keys, int current = 1, bool search = true) {
    for (KeyCode k : keys) terminal.Type(k);
    const PickResult result = Pick(ui, Request(search), current);
    EXPECT_TRUE(terminal.ScriptEmpty());
    return result;
  }
  // The screen as the user saw it before the last key.
  const ScreenCells& LastSeen() const { return terminal.screens_at_read.back(); }

  testing::ScriptedTerminal terminal;
  testing::VirtualClock clock{terminal};
  Ui ui{terminal, clock};
  std::vector<std::string> names;
  ScreenCells background;
};

// Three items need rows 9 to 11, so the bottom frame moves up to row 12 and row 13 keeps its
// background, although the rectangle reaches down to 17.
TEST_F(PickTest, WindowIsOnlyAsHighAsTheItemsAndPadsThem) {
  SetNames({"DUPONT         JEAN", "MARTIN         LUC", "PETIT          ANNE"});
  const PickResult result = Run({key::kDown, key::kEnter});
  EXPECT_TRUE(result.made);
  EXPECT_TRUE(result.by_enter);
  EXPECT_EQ(result.current, 2);

  const ScreenCells& seen = LastSeen();
  EXPECT_EQ(TextAt(seen, 8, 16, 35), "┌───────────── Liste ─────────────┐");
  EXPECT_EQ(testing::AttrAt(seen, 8, 16), kColours.frame);
  // The header with its blanks takes 7 of the 33 interior columns, which leaves 13 on each side:
  // 17 + 13 = 30 is its first column.
  EXPECT_EQ(testing::AttrAt(seen, 8, 30), kColours.header);
  EXPECT_EQ(TextAt(seen, 9, 16, 35), "│ DUPONT         JEAN             │");
  EXPECT_EQ(TextAt(seen, 10, 17, 33), " MARTIN         LUC              ");
  EXPECT_EQ(TextAt(seen, 12, 16, 35), "└─────────────────────────────────┘");
  EXPECT_EQ(TextAt(seen, 13, 16, 35), std::string(35, '.'));
  for (int col = 17; col <= 49; ++col) {
    EXPECT_EQ(testing::AttrAt(seen, 9, col), kColours.window) << col;
    EXPECT_EQ(testing::AttrAt(seen, 10, col), kColours.current) << col;
  }
  // The window is off the screen once the pick has ended.
  EXPECT_EQ(ui.screen.cells(), background);
  EXPECT_EQ(ui.windows.ShownCount(), 0u);
}

struct MoreMarkCase {
  const char* name;
  int count;
  std::vector<KeyCode> keys;  // before the Esc that ends the pick
  const char* mark;           // columns 35 to 47 of the bottom line, row 17
};

// With nine items, two Downs stay among the first eight and item 9 is still hidden below; End
// scrolls by one, which hides item 1 and leaves only the up arrow. Eight items fit, and the frame
// line stays plain.
const MoreMarkCase kMoreMarkCases[] = {
    {"DownOnlyAtTheStart", 20, {}, "  ↓   suite  "},
    {"BothInTheMiddle", 20, {key::kPgDn}, " ↑↓   suite  "},
    {"UpOnlyAtTheEnd", 20, {key::kEnd}, " ↑    suite  "},
    {"DownOnlyOneItemMore", 9, {key::kDown, key::kDown}, "  ↓   suite  "},
    {"UpAfterScrollingByOne", 9, {key::kEnd}, " ↑    suite  "},
    {"NoneAtEightItems", 8, {key::kEnd}, "─────────────"},
};

class PickMoreMarkTest : public PickTest, public ::testing::WithParamInterface<MoreMarkCase> {};

TEST_P(PickMoreMarkTest, ShowsArrowsForHiddenItems) {
  const MoreMarkCase& c = GetParam();
  SetCount(c.count);
  std::vector<KeyCode> keys = c.keys;
  // The Esc makes Pick read once more, so the last copy shows the result of the row's keys, and
  // the first screen when the row has none.
  keys.push_back(key::kEsc);
  const PickResult result = Run(keys);
  EXPECT_FALSE(result.by_enter);
  const ScreenCells& seen = LastSeen();
  EXPECT_EQ(TextAt(seen, 17, 35, 13), c.mark);
  EXPECT_EQ(TextAt(seen, 17, 17, 18), "──────────────────");
  EXPECT_EQ(TextAt(seen, 17, 48, 3), "──┘");
  for (int col = 35; col <= 47; ++col) EXPECT_EQ(testing::AttrAt(seen, 17, col), kColours.frame);
}

INSTANTIATE_TEST_SUITE_P(MoreMark, PickMoreMarkTest, ::testing::ValuesIn(kMoreMarkCases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

struct PickKeyCase {
  const char* name;
  std::vector<KeyCode> keys;
  int start;
  bool by_enter;
  int current;
};

// The rows run on 20 items. A page is 8: PgDn goes from 1 to 9, three of them from 1 over 9 and 17
// to the last, 20, and PgUp from 20 to 12. The ends stop the move, where a menu would wrap. Ctrl-C
// pages down alone but means End after Ctrl-Q. Esc still reports the item reached, with by_enter
// false.
const PickKeyCase kPickKeyCases[] = {
    {"DownTwice", {key::kDown, key::kDown, key::kEnter}, 1, true, 3},
    {"CtrlXCtrlZDownCtrlEUp",
     {key::Ctrl('x'), key::Ctrl('z'), key::Ctrl('e'), key::kEnter},
     1,
     true,
     2},
    {"CtrlWUp", {key::Ctrl('w'), key::kEnter}, 5, true, 4},
    {"UpStopsAtTheFirst", {key::kUp, key::kEnter}, 1, true, 1},
    {"DownStopsAtTheLast", {key::kDown, key::kEnter}, 20, true, 20},
    {"PgDnByAWindow", {key::kPgDn, key::kEnter}, 1, true, 9},
    {"CtrlCIsPgDn", {key::Ctrl('c'), key::kEnter}, 1, true, 9},
    {"PgDnStopsAtTheLast", {key::kPgDn, key::kPgDn, key::kPgDn, key::kEnter}, 1, true, 20},
    {"PgUpByAWindow", {key::kEnd, key::kPgUp, key::kEnter}, 1, true, 12},
    {"CtrlRIsPgUp", {key::Ctrl('r'), key::kEnter}, 10, true, 2},
    {"PgUpStopsAtTheFirst", {key::kPgUp, key::kEnter}, 3, true, 1},
    {"EndAndHome", {key::kEnd, key::kHome, key::kEnter}, 5, true, 1},
    {"CtrlQCtrlCIsEnd", {key::Ctrl('q'), key::Ctrl('c'), key::kEnter}, 1, true, 20},
    {"CtrlQCtrlRIsHome", {key::Ctrl('q'), key::Ctrl('r'), key::kEnter}, 15, true, 1},
    {"EscEndsWithoutEnter", {key::kDown, key::kEsc}, 1, false, 2},
    {"StartBeyondTheLastIsTheLast", {key::kEnter}, 30, true, 20},
};

class PickKeyTest : public PickTest, public ::testing::WithParamInterface<PickKeyCase> {};

TEST_P(PickKeyTest, MovesTheCurrentItem) {
  const PickKeyCase& c = GetParam();
  SetCount(20);
  const PickResult result = Run(c.keys, c.start);
  EXPECT_EQ(result.by_enter, c.by_enter);
  EXPECT_EQ(result.current, c.current);
}

INSTANTIATE_TEST_SUITE_P(Keys, PickKeyTest, ::testing::ValuesIn(kPickKeyCases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// Seven Ups take the current item from 20 to 13, the top row, without scrolling; the eighth has to
// scroll by one, so item 20 drops off the bottom.
TEST_F(PickTest, ScrollingKeepsTheCurrentItemVisible) {
  SetCount(20);
  Run({key::kEnd, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp,
       key::kEnter});
  // After End items 13 to 20 show; eight Ups later item 12 is current on the top row.
  const ScreenCells& seen = LastSeen();
  EXPECT_EQ(TextAt(seen, 9, 17, 8), " NAME12 ");
  EXPECT_EQ(testing::AttrAt(seen, 9, 17), kColours.current);
  EXPECT_EQ(TextAt(seen, 16, 17, 8), " NAME19 ");
  EXPECT_EQ(testing::AttrAt(seen, 16, 17), kColours.window);
  const ScreenCells& after_end = terminal.screens_at_read[1];
  EXPECT_EQ(TextAt(after_end, 16, 17, 8), " NAME20 ");
  EXPECT_EQ(testing::AttrAt(after_end, 16, 17), kColours.current);
}

class PickSearchTest : public PickTest {
 protected:
  PickSearchTest() {
    SetNames({"Albert         Jean",   // 1
              "DUBOIS         Anne",   // 2
              "dupont         Marc",   // 3
              "DURAND         Paul",   // 4
              "Faure          Léa",    // 5
              "émile          Zoé",    // 6
              "Petit          Luc",    // 7
              "abcdefghijklmnopqrst",  // 8
              "Zola           Emile",  // 9
              "Bernard        Luc"});  // 10
  }
};

// The search starts at the current item, not after it: d stops on DUBOIS, and u must find the same
// item again, since a start one further on would lead to dupont.
TEST_F(PickSearchTest, TypedLettersFindTheFirstMatchFromTheCurrentItemOn) {
  EXPECT_EQ(Run({'d', 'u', key::kEnter}).current, 2);
  EXPECT_EQ(Run({'D', 'U', 'P', key::kEnter}).current, 3);
  // The current item itself counts.
  EXPECT_EQ(Run({'d', key::kEnter}, 4).current, 4);
  // Past the last item the search goes on from the first.
  EXPECT_EQ(Run({'d', 'u', 'b', key::kEnter}, 5).current, 2);
  // Accented letters match in either case.
  EXPECT_EQ(Run({static_cast<unsigned char>(Cp("É")[0]), key::kEnter}).current, 6);
}

// In the first run p finds Petit, item 7; had only the x been dropped, the text DUP would have
// found dupont, item 3. In the second, Down empties the text and moves to item 3; with the D kept,
// DÉ would match nothing and the pick would end there.
TEST_F(PickSearchTest, NoMatchKeepsTheItemAndEmptiesTheSearchText) {
  // "DUX" matches nothing: DUBOIS stays and the next letter starts a new search.
  EXPECT_EQ(Run({'d', 'u', 'x', 'p', key::kEnter}).current, 7);
  // Any other key empties the search text too: "E" then finds émile.
  EXPECT_EQ(Run({'d', key::kDown, static_cast<unsigned char>(Cp("é")[0]), key::kEnter}).current, 6);
}

TEST_F(PickSearchTest, SearchTextIsShownOnTheBottomFrameLine) {
  Run({'d', 'u', key::kDown, key::kEsc});
  // The window holds 8 of the 10 items: bottom frame on row 17.
  const ScreenCells& after_du = terminal.screens_at_read[2];
  EXPECT_EQ(TextAt(after_du, 17, 16, 6), "└ DU ─");
  for (int col = 17; col <= 20; ++col)
    EXPECT_EQ(testing::AttrAt(after_du, 17, col), kColours.header);
  EXPECT_EQ(testing::AttrAt(after_du, 17, 21), kColours.frame);
  EXPECT_EQ(TextAt(LastSeen(), 17, 16, 6), "└─────");
}

// The first two letters bring the list to item 8 and the rest keep it there. Had the z been added,
// the missing match would have emptied the text and left the frame line plain.
TEST_F(PickSearchTest, SearchTextHoldsAtMostSixteenCharacters) {
  // A 17th character is not added: "ABCDEFGHIJKLMNOPZ" would have matched nothing.
  Run({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'z',
       key::kEsc});
  EXPECT_EQ(TextAt(LastSeen(), 17, 17, 18), " ABCDEFGHIJKLMNOP ");
  EXPECT_EQ(TextAt(LastSeen(), 9 + 7, 17, 4), " abc");  // item 8 current, bottom row
  EXPECT_EQ(testing::AttrAt(LastSeen(), 16, 17), kColours.current);
}

TEST_F(PickSearchTest, LettersDoNothingWithoutTheSearch) {
  EXPECT_EQ(Run({'d', 'u', key::kEnter}, 1, false).current, 1);
}

// The letters 187 to 211 of code page 850 carry the numbers the PC gives the function
// and cursor keys; typed, they search like any letter.
class PickLetterAsKeyTest : public PickTest, public ::testing::WithParamInterface<int> {};

// The byte goes into the name as it stands, with no Cp, because the parameter already is a code
// page 850 number. The search text is shown in capitals, so 198, ã, appears as Ã; a sign without a
// capital, such as ╗, appears as itself.
TEST_P(PickLetterAsKeyTest, SearchesForTheLetter) {
  const char letter = static_cast<char>(GetParam());
  names = {"Albert", "Bernard", std::string(1, letter) + "lan", "Zola"};
  // The letter then "l": both go into the search text.
  EXPECT_EQ(Run({GetParam(), 'l', key::kEnter}).current, 3);
  // The window holds the 4 items: the search text on its bottom frame line, row 13.
  EXPECT_EQ(TextAt(terminal.screens_at_read[2], 13, 17, 4),
            ' ' + Utf8(UpperCp850(std::string(1, letter) + 'l')) + ' ');
}

// The end of Range is not included, so the last letter tried is 211.
INSTANTIATE_TEST_SUITE_P(Cp850, PickLetterAsKeyTest, ::testing::Range(187, 212));

// UpperCp850 takes one byte or a whole string; the casts pick the byte form. Both sides of the
// string comparison are code page bytes, so one wrong capital fails it.
TEST(UpperCp850Test, CoversAsciiAndAccentedLetters) {
  EXPECT_EQ(UpperCp850(static_cast<std::uint8_t>('a')), 'A');
  EXPECT_EQ(UpperCp850(static_cast<std::uint8_t>('Z')), 'Z');
  EXPECT_EQ(UpperCp850(static_cast<std::uint8_t>('1')), '1');
  EXPECT_EQ(UpperCp850(Cp("éèêëàâäçôöûüùîïñæøåáíóúãõý")), Cp("ÉÈÊËÀÂÄÇÔÖÛÜÙÎÏÑÆØÅÁÍÓÚÃÕÝ"));
  // Letters without a capital in the code page stay as they are.
  EXPECT_EQ(UpperCp850(Cp("ÿß")), Cp("ÿß"));
}

}  // namespace
}  // namespace taviro
