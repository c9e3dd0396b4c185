#include "criteria/criteria_screen.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "codepage/cp850.hpp"
#include "models/sample.hpp"
#include "shell/main_loop.hpp"
#include "support/student_fixture.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::MakeStudent;
using testing::Name30;
using testing::TestApp;
using testing::TextAt;

// The value column: item n's value on row n + 2 from column 39, 31 columns wide.
std::string Value(const char* utf8) {
  return testing::PadUtf8(utf8, 31);
}

class CriteriaScreenTest : public ::testing::Test {
 protected:
  // Keys that make criteria menu item n current and pick it.
  static std::vector<KeyCode> Item(int n) {
    std::vector<KeyCode> keys{key::kHome};
    for (int i = 1; i < n; ++i) keys.push_back(key::kDown);
    keys.push_back(key::kEnter);
    return keys;
  }
  void Type(const std::vector<KeyCode>& keys) {
    for (const KeyCode k : keys) t.terminal.Type(k);
  }
  // Loaded in this order; the roster name table is sorted.
  void LoadStudents() {
    Student martin = MakeStudent("MARTIN", 3);
    martin.name = Name30("MARTIN", "Paul");
    Student dupont = MakeStudent("DUPONT", 5);
    dupont.name = Name30("DUPONT", "Anne");
    Student durand = MakeStudent("DURAND", 1);
    durand.name = Name30("DURAND", "Luc");
    durand.csp = 8;
    t.app.data.students = {martin, dupont, durand};
    for (const Student& s : t.app.data.students) {
      t.app.data.roster_names.push_back(s.name.substr(0, 15) + " " + s.name.substr(15));
    }
    std::sort(t.app.data.roster_names.begin(), t.app.data.roster_names.end());
  }
  const ScreenCells& AtRead(std::size_t i) const { return t.terminal.screens_at_read.at(i); }
  std::size_t Reads() const { return t.terminal.screens_at_read.size(); }
  void ExpectValue(const ScreenCells& s, int row, const std::string& text) const {
    EXPECT_EQ(TextAt(s, row, 39, static_cast<int>(Cp(text).size())), text) << "row " << row;
    EXPECT_EQ(testing::AttrAt(s, row, 39), t.Attr(Colour::kEmphasis)) << "row " << row;
  }

  TestApp t;
};

TEST_F(CriteriaScreenTest, FirstDisplayShowsTheStartValues) {
  t.terminal.Type(key::kEsc);
  EditCriteria(t.app);
  const ScreenCells& s = AtRead(0);
  ExpectValue(s, 3, "NON");
  ExpectValue(s, 4, "indéfini");
  ExpectValue(s, 5, "NON");
  ExpectValue(s, 6, "indifférent");
  ExpectValue(s, 7, "1900..2155");
  ExpectValue(s, 8, "1..9");
  ExpectValue(s, 9, "1..5");
  // The criteria menu beside them.
  EXPECT_EQ(TextAt(s, 3, 14, 19), "Choix d'un individu");
  EXPECT_EQ(TextAt(s, 9, 14, 15), "Niveau scolaire");

  // Leaving clears the main window and takes the menu away.
  EXPECT_EQ(t.TextAt(3, 2, 78), std::string(78, ' '));
  EXPECT_EQ(t.TextAt(9, 2, 78), std::string(78, ' '));
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 4, 2, 78, t.Attr(Colour::kText)));
  EXPECT_EQ(t.app.menus.criteria.OpenDepth(), 0);
}

TEST_F(CriteriaScreenTest, FirstDisplayShowsBothBoundsOfEqualIntervals) {
  Selection& sel = t.app.selection;
  sel.individual_switch = true;
  sel.chosen_name = Name30("DUPONT", "Anne");
  sel.sex = 'F';
  sel.year = {75, 80};
  sel.level = {5, 5};
  t.terminal.Type(key::kEsc);
  EditCriteria(t.app);
  const ScreenCells& s = AtRead(0);
  ExpectValue(s, 3, "OUI");
  ExpectValue(s, 4, "DUPONT Anne");
  ExpectValue(s, 6, "féminin    ");
  ExpectValue(s, 7, "1975..1980");
  ExpectValue(s, 9, "5..5");
}

TEST_F(CriteriaScreenTest, SingleValueShowsOneNumberThenBothOnReopening) {
  Type(Item(7));        // Niveau scolaire
  Type({key::kEnter});  // Valeur simple
  Type({'5', key::kEnter, key::kEsc});
  EditCriteria(t.app);
  ASSERT_EQ(Reads(), 12u);

  // The value-or-interval menu sits below the item (rows 10 to 13), the window beside it.
  const ScreenCells& reading = AtRead(9);
  EXPECT_EQ(TextAt(reading, 10, 29, 1), "┌");
  EXPECT_EQ(TextAt(reading, 11, 31, 13), "Valeur simple");
  EXPECT_EQ(TextAt(reading, 12, 31, 10), "Intervalle");
  EXPECT_EQ(TextAt(reading, 10, 49, 1), "┌");
  EXPECT_EQ(TextAt(reading, 12, 73, 1), "┘");
  EXPECT_EQ(testing::AttrAt(reading, 10, 49), t.Attr(Colour::kFrame));
  EXPECT_EQ(TextAt(reading, 10, 58, 6), " 1..5 ");
  EXPECT_EQ(testing::AttrAt(reading, 10, 58), t.Attr(Colour::kTitle));
  EXPECT_EQ(TextAt(reading, 11, 50, 1), " ");
  EXPECT_EQ(testing::AttrAt(reading, 11, 50), t.Attr(Colour::kText));
  EXPECT_EQ(TextAt(reading, 11, 51, 18), "Nouvelle valeur : ");
  EXPECT_EQ(testing::AttrAt(reading, 11, 51), t.Attr(Colour::kText));
  EXPECT_EQ(TextAt(reading, 11, 69, 2), "1 ");
  EXPECT_EQ(testing::AttrAt(reading, 11, 70), t.Attr(Colour::kEmphasis));

  const ScreenCells& after = AtRead(11);
  ExpectValue(after, 9, Value("5"));
  EXPECT_TRUE(
      testing::AttrsAre(t.screen(), 9, 39, 31, t.Attr(Colour::kText)));  // cleared on leaving
  // The menu and the window gone: rows 10 to 13 as they were before they opened.
  for (int row = 10; row <= 13; ++row) {
    EXPECT_EQ(TextAt(after, row, 29, 45), TextAt(AtRead(0), row, 29, 45)) << row;
  }
  EXPECT_EQ(t.app.selection.level, (Range{5, 5}));

  t.terminal.Type(key::kEsc);
  EditCriteria(t.app);
  ExpectValue(AtRead(12), 9, "5..5");
}

TEST_F(CriteriaScreenTest, IntervalWithEscAtEachBound) {
  Type(Item(6));                        // CSP
  Type({key::kDown, key::kEnter});      // Intervalle
  Type({key::kEsc});                    // Esc at the lower bound
  Type({key::kEnter, key::kEnter});     // CSP again, Intervalle still current
  Type({'3', key::kEnter});             // lower bound
  Type({key::kEsc});                    // Esc at the upper bound
  Type({'7', key::kEnter, key::kEsc});  // upper bound, then leave
  EditCriteria(t.app);
  ASSERT_EQ(Reads(), 18u);

  const ScreenCells& lower = AtRead(9);
  EXPECT_EQ(TextAt(lower, 11, 31, 10), "Intervalle");  // menu on rows 9 to 12
  EXPECT_EQ(testing::AttrAt(lower, 11, 31), t.Attr(Colour::kCurrentItem));
  EXPECT_EQ(TextAt(lower, 9, 58, 6), " 1..9 ");
  EXPECT_EQ(TextAt(lower, 10, 51, 19), "Borne inférieure : ");
  EXPECT_EQ(TextAt(lower, 10, 70, 2), "1 ");

  // Esc at the lower bound: nothing changed, both bounds shown.
  ExpectValue(AtRead(10), 8, Value("1..9"));

  const ScreenCells& upper = AtRead(14);
  EXPECT_EQ(TextAt(upper, 9, 58, 6), " 3..9 ");
  EXPECT_EQ(testing::AttrAt(upper, 9, 58), t.Attr(Colour::kTitle));
  EXPECT_EQ(TextAt(upper, 10, 51, 19), "Borne supérieure : ");
  EXPECT_EQ(TextAt(upper, 10, 70, 2), "9 ");
  // Esc at the upper bound asks again.
  EXPECT_EQ(TextAt(AtRead(15), 10, 51, 19), "Borne supérieure : ");

  ExpectValue(AtRead(17), 8, Value("3..7"));
  EXPECT_EQ(t.app.selection.csp, (Range{3, 7}));
}

TEST_F(CriteriaScreenTest, YearWindowHeadersShowTheAcceptedRange) {
  Type(Item(5));
  Type({key::kDown, key::kEnter});
  t.terminal.TypeText("1975");
  Type({key::kEnter});
  t.terminal.TypeText("1980");
  Type({key::kEnter, key::kEsc});
  EditCriteria(t.app);
  ASSERT_EQ(Reads(), 19u);
  // The window from row 8, two columns wider than the others for the four digits; the
  // header centred on its top line.
  const ScreenCells& lower = AtRead(8);
  EXPECT_EQ(TextAt(lower, 8, 56, 12), " 1900..2155 ");
  EXPECT_EQ(testing::AttrAt(lower, 8, 56), t.Attr(Colour::kTitle));
  EXPECT_EQ(TextAt(lower, 8, 49, 1), "┌");
  EXPECT_EQ(TextAt(lower, 8, 75, 1), "┐");
  EXPECT_EQ(TextAt(lower, 10, 75, 1), "┘");
  EXPECT_EQ(TextAt(lower, 9, 51, 25), "Borne inférieure : 1900 │");
  EXPECT_EQ(testing::AttrAt(lower, 9, 73), t.Attr(Colour::kEmphasis));  // the field's last digit
  EXPECT_EQ(testing::AttrAt(lower, 9, 74), t.Attr(Colour::kText));
  const ScreenCells& upper = AtRead(13);
  EXPECT_EQ(TextAt(upper, 8, 56, 12), " 1975..2155 ");
  EXPECT_EQ(TextAt(upper, 9, 51, 25), "Borne supérieure : 2155 │");
  ExpectValue(AtRead(18), 7, Value("1975..1980"));
  EXPECT_EQ(t.app.selection.year, (Range{75, 80}));
}

// The year is typed as four digits, 1900 to 2155; the reader refuses the others with
// the bell, and Esc then leaves the interval as it was.
TEST_F(CriteriaScreenTest, YearBoundsTyped) {
  struct Case {
    const char* typed;
    bool accepted;
    std::uint8_t stored;
  };
  for (const Case& c : {Case{"1899", false, 0}, Case{"1900", true, 0}, Case{"1999", true, 99},
                        Case{"2000", true, 100}, Case{"2155", true, 255}, Case{"2156", false, 0}}) {
    SCOPED_TRACE(c.typed);
    t.terminal.screens_at_read.clear();
    t.terminal.beeps = 0;
    t.app.selection.year = {10, 20};
    Type(Item(5));
    Type({key::kHome, key::kEnter});  // Valeur simple
    t.terminal.TypeText(c.typed);
    Type({key::kEnter});
    if (!c.accepted) Type({key::kEsc});
    Type({key::kEsc});
    EditCriteria(t.app);
    EXPECT_EQ(t.terminal.beeps, c.accepted ? 0 : 1);
    const Range want = c.accepted ? Range{c.stored, c.stored} : Range{10, 20};
    EXPECT_EQ(t.app.selection.year, want);
    const std::string shown = c.accepted ? c.typed : "1910..1920";
    ExpectValue(AtRead(Reads() - 1), 7, Value(shown.c_str()));
    // The start value in the field, as a year.
    EXPECT_EQ(TextAt(AtRead(8), 9, 51, 24), "Nouvelle valeur : 1910  ");
  }
}

TEST_F(CriteriaScreenTest, SexMenuSetsTheLabel) {
  Type(Item(4));
  Type({key::kDown, key::kEnter, key::kEsc});  // Féminin
  EditCriteria(t.app);
  EXPECT_EQ(TextAt(AtRead(5), 8, 31, 8), "Masculin");  // the sex menu from row 7
  EXPECT_EQ(testing::AttrAt(AtRead(6), 9, 31), t.Attr(Colour::kCurrentItem));
  ExpectValue(AtRead(7), 6, Value("féminin"));
  EXPECT_EQ(t.app.selection.sex, 'F');
}

TEST_F(CriteriaScreenTest, PickedNameBecomesTheChosenName) {
  LoadStudents();
  Type(Item(2));
  Type({key::kDown, key::kEnter});  // the second name of the sorted roster
  Type({key::kEsc});
  EditCriteria(t.app);
  ASSERT_EQ(Reads(), 6u);

  const ScreenCells& pick = AtRead(3);
  // Three names: the window from row 5 is only five rows high.
  EXPECT_EQ(TextAt(pick, 5, 26, 1), "┌");
  EXPECT_EQ(TextAt(pick, 5, 27, 33), testing::RepeatUtf8("─", 33));  // no header
  EXPECT_EQ(TextAt(pick, 9, 26, 1), "└");
  EXPECT_EQ(TextAt(pick, 9, 60, 1), "┘");
  EXPECT_EQ(testing::AttrAt(pick, 5, 26), t.Attr(Colour::kMenu));
  EXPECT_EQ(TextAt(pick, 6, 27, 33), " DUPONT          Anne            ");
  EXPECT_EQ(testing::AttrAt(pick, 6, 27), t.Attr(Colour::kCurrentItem));
  EXPECT_EQ(TextAt(pick, 7, 27, 33), " DURAND          Luc             ");
  EXPECT_EQ(testing::AttrAt(pick, 7, 27), t.Attr(Colour::kMenu));

  EXPECT_EQ(t.app.selection.chosen_name, Name30("DURAND", "Luc"));
  ExpectValue(AtRead(5), 4, Value("DURAND Luc"));
  // The individual switch is off: no chosen individual.
  EXPECT_FALSE(t.app.selection.chosen_individual);
}

TEST_F(CriteriaScreenTest, EscInThePickKeepsTheChosenName) {
  LoadStudents();
  t.app.selection.chosen_name = Name30("MARTIN", "Paul");
  Type(Item(2));
  Type({key::kDown, key::kEsc, key::kEsc});
  EditCriteria(t.app);
  EXPECT_EQ(t.app.selection.chosen_name, Name30("MARTIN", "Paul"));
  ExpectValue(AtRead(Reads() - 1), 4, Value("MARTIN Paul"));
}

TEST_F(CriteriaScreenTest, NoStudentNoPick) {
  Type(Item(2));
  Type({key::kEsc});
  EditCriteria(t.app);
  ASSERT_EQ(Reads(), 4u);  // the criteria menu only
  ExpectValue(AtRead(3), 4, Value("indéfini"));
  EXPECT_EQ(t.app.selection.sample_count, 0u);
}

TEST_F(CriteriaScreenTest, LeavingLooksUpTheIndividualAndRebuildsTheSample) {
  LoadStudents();
  Selection& sel = t.app.selection;
  sel.chosen_name = Name30("DUPONT", "Anne");
  sel.chosen_individual = 0;  // stale
  sel.sample_count = 9;       // stale

  // Both switches off: a name is shown, yet no individual and no sample.
  t.terminal.Type(key::kEsc);
  Dispatch(t.app, 2);  // as the menu runs it, choosing again after
  ExpectValue(AtRead(0), 4, "DUPONT Anne");
  EXPECT_FALSE(sel.chosen_individual);
  EXPECT_EQ(sel.sample_count, 0u);

  // Switch both on; the sample takes the CSP 1..7 students only.
  sel.csp = {1, 7};
  Type(Item(1));
  Type(Item(3));
  Type({key::kEsc});
  Dispatch(t.app, 2);  // as the menu runs it, choosing again after
  ExpectValue(AtRead(Reads() - 1), 3, Value("OUI"));
  ExpectValue(AtRead(Reads() - 1), 5, Value("OUI"));
  EXPECT_EQ(sel.chosen_individual, std::optional<std::size_t>{1});
  EXPECT_EQ(sel.sample_count, 2u);
  const std::vector<std::string> names = sel.sample_names;

  // Leaving again without a change gives the same sample.
  t.terminal.Type(key::kEsc);
  Dispatch(t.app, 2);  // as the menu runs it, choosing again after
  EXPECT_EQ(sel.sample_count, 2u);
  EXPECT_EQ(sel.sample_names, names);
  EXPECT_EQ(sel.chosen_individual, std::optional<std::size_t>{1});
}

TEST_F(CriteriaScreenTest, AStudentBornIn2005IsInTheStartSampleAndIn2000To2010) {
  LoadStudents();
  t.app.data.students[0].birth_year = 105;  // MARTIN, born 2005
  t.app.data.students[1].birth_year = 99;   // DUPONT, born 1999
  Selection& sel = t.app.selection;
  Type(Item(3));  // the sample on, the start criteria
  Type({key::kEsc});
  Dispatch(t.app, 2);
  EXPECT_EQ(sel.sample_count, 3u);

  Type(Item(5));
  Type({key::kHome, key::kDown, key::kEnter});  // Intervalle
  t.terminal.TypeText("2000");
  Type({key::kEnter});
  t.terminal.TypeText("2010");
  Type({key::kEnter, key::kEsc});
  Dispatch(t.app, 2);
  EXPECT_EQ(sel.year, (Range{100, 110}));
  ASSERT_EQ(sel.sample_count, 1u);
  EXPECT_EQ(sel.sample_names[0], Name30("MARTIN", "Paul"));
}

}  // namespace
}  // namespace taviro
