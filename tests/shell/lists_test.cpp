/*
 * Drives the two name lists, the whole roster and the current sample, through a scripted terminal
 * and clock. Each test fills the app's data, queues its keys, calls the list, then looks at the
 * screens saved at each key read or delay. Saved screen 0 is the list as first drawn, and screen n
 * shows the effect of the nth key. The last Esc ends the list, so no screen is saved after it.
 */
#include "shell/lists.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include "codepage/cp850.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;
using testing::TextAt;

// Pads after the conversion by Cp, so that an accented letter fills one byte of its 15-byte
// column: surname in bytes 0 to 14, a space at 15, first name in 16 to 30.
std::string Entry(const char* surname, const char* first_name) {
  std::string e = Cp(surname);
  e.resize(15, ' ');
  e += ' ';
  std::string f = Cp(first_name);
  f.resize(15, ' ');
  return e + f;
}

// Fills both roster lists in the same order, so an index means the same student in each. The
// student's own name drops the space at byte 15 and is 30 bytes long, not 31.
void AddStudents(TestApp& t, std::initializer_list<std::string> entries) {
  for (const std::string& e : entries) {
    t.app.data.roster_names.push_back(e);
    Student s;
    s.name = e.substr(0, 15) + e.substr(16, 15);
    t.app.data.students.push_back(s);
  }
}

TEST(ListAllNamesTest, NoStudentShowsTheMessageForOneSecond) {
  TestApp t;
  ListAllNames(t.app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(testing::RowText(t.clock.delays[0].screen, 25),
            " Pas d'élève entré." + std::string(61, ' '));
  EXPECT_EQ(t.terminal.reads, 0);
}

// In a list of names Ctrl-Z moves down one name, so the terminal must not take it to
// suspend the program; over the list's help, and once the list is gone, it does.
TEST(ListAllNamesTest, CtrlZIsAKeyOfTheListOnly) {
  TestApp t;
  AddStudents(t, {Entry("Albert", "Jean"), Entry("Bernard", "Luc")});
  // The reads meet the list, Bernard current, the help, the list again, and the list kept by
  // Enter; only the third expects false.
  t.terminal.Type({key::Ctrl('z'), key::kF1, key::kEsc, key::kEnter, key::kEsc});
  ListAllNames(t.app);
  EXPECT_EQ(TextAt(t.terminal.screens_at_read[1], 10, 17, 8), " Bernard");
  EXPECT_EQ(testing::AttrAt(t.terminal.screens_at_read[1], 10, 17), t.Attr(Colour::kCurrentItem));
  EXPECT_EQ(t.terminal.ctrl_z_key_at_read, (std::vector<bool>{true, true, false, true, true}));
  // Nothing is read after the last Esc, so a Present is needed before the terminal's final state
  // can be checked.
  t.app.ui.Present();
  EXPECT_FALSE(t.terminal.ctrl_z_is_key);
}

TEST(ListAllNamesTest, ShowsTheCountAndTheNamesAndSearchesByTypedLetters) {
  TestApp t;
  AddStudents(t, {Entry("Albert", "Jean"), Entry("Bernard", "Luc"), Entry("Dubois", "Anne"),
                  Entry("Dupont", "Marc"), Entry("Durand", "Paul"), Entry("Faure", "Léa"),
                  Entry("Garnier", "Eva"), Entry("Henry", "Noé"), Entry("Martin", "Zoé")});
  // d, u: Dubois (from the current line on); Enter keeps the list with the same name
  // current; Esc ends.
  t.terminal.Type({'d', 'u', key::kEnter, key::kEsc});
  ListAllNames(t.app);
  const auto& shown = t.terminal.screens_at_read;
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(TextAt(shown[0], 25, 1, 28), " Nombre d'élèves entrés : 9 ");
  EXPECT_EQ(TextAt(shown[0], 8, 16, 1), "┌");
  EXPECT_EQ(TextAt(shown[0], 8, 28, 10), " Totalité ");
  EXPECT_EQ(TextAt(shown[0], 9, 17, 33), " Albert          Jean            ");
  EXPECT_EQ(testing::AttrAt(shown[0], 9, 17), t.Attr(Colour::kCurrentItem));
  EXPECT_EQ(testing::AttrAt(shown[0], 10, 17), t.Attr(Colour::kMenu));
  // Nine names in eight rows: only the down arrow.
  EXPECT_EQ(TextAt(shown[0], 17, 35, 13), "  ↓   suite  ");
  // Names start on row 9, so Dubois, the third, is on row 11. Dupont also fits "DU", but the
  // search stays on the current line while it matches.
  EXPECT_EQ(testing::AttrAt(shown[2], 11, 17), t.Attr(Colour::kCurrentItem));  // Dubois after "DU"
  EXPECT_EQ(testing::AttrAt(shown[3], 11, 17), t.Attr(Colour::kCurrentItem));  // still after Enter
}

TEST(ListAllNamesTest, EnterShowsTheListAgainAsItStood) {
  TestApp t;
  for (char c = 'A'; c < 'A' + 12; ++c) AddStudents(t, {Entry(std::string(1, c).c_str(), "x")});
  // End shows names 5 to 12; five Ups make G current on the third row, none scrolled.
  t.terminal.Type(
      {key::kEnd, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kEnter, key::kEsc});
  ListAllNames(t.app);
  const auto& shown = t.terminal.screens_at_read;
  ASSERT_EQ(shown.size(), 8u);
  // Screen 0 precedes End, screen 1 follows it and 2 to 6 follow the Ups. With E on row 9, G is on
  // row 11.
  const ScreenCells& before_enter = shown[6];
  const ScreenCells& after_enter = shown[7];
  EXPECT_EQ(TextAt(before_enter, 9, 17, 2), " E");
  EXPECT_EQ(testing::AttrAt(before_enter, 11, 17), t.Attr(Colour::kCurrentItem));
  for (int row = 8; row <= 17; ++row) {
    EXPECT_EQ(testing::RowText(after_enter, row), testing::RowText(before_enter, row)) << row;
    EXPECT_EQ(testing::AttrAt(after_enter, row, 17), testing::AttrAt(before_enter, row, 17));
  }
}

TEST(ListSampleNamesTest, ShowsTheSampleNamesInByteOrderAndLeavesTheSampleAlone) {
  TestApp t;
  Selection& sel = t.app.selection;
  for (const char* n : {"martin", "Émile", "Martin", "Dupont"}) {
    std::string name = Cp(n);
    name.resize(30, ' ');
    sel.sample_names.push_back(name);
  }
  sel.sample_count = 4;
  t.terminal.Type(key::kEsc);
  ListSampleNames(t.app);
  EXPECT_EQ(TextAt(t.terminal.screens_at_read[0], 25, 1, 40),
            " Nombre d'élèves dans l'échantillon : 4 ");
  EXPECT_EQ(TextAt(t.terminal.screens_at_read[0], 8, 27, 13), " Echantillon ");
  std::vector<std::string> shown;
  for (int row = 9; row <= 12; ++row)
    shown.push_back(TextAt(t.terminal.screens_at_read[0], row, 18, 6));
  // Code page 850 bytes decide: D (0x44), M (0x4D), m (0x6D), É (0x90), so capitals precede small
  // letters and accented ones come last.
  EXPECT_EQ(shown, (std::vector<std::string>{"Dupont", "Martin", "martin", "Émile "}));
  std::vector<std::string> kept;
  for (const std::string& n : sel.sample_names) kept.push_back(n.substr(0, 6));
  EXPECT_EQ(kept, (std::vector<std::string>{"martin", Cp("Émile "), "Martin", "Dupont"}));
}

TEST(ListSampleNamesTest, EmptySample) {
  TestApp t;
  // No key is queued: the message must go away by its delay alone.
  ListSampleNames(t.app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(TextAt(t.clock.delays[0].screen, 25, 1, 19), " Echantillon vide. ");
}

}  // namespace
}  // namespace taviro
