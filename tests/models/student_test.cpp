#include "models/student.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codepage/cp850.hpp"

namespace taviro {
namespace {

// Series index order "ADEBCFT": A 1, D 2, E 3, B 4, C 5, F 6, T 7.
TEST(SeriesIndexTest, FollowsTheLetterString) {
  const std::string order = "ADEBCFT";
  for (Series s : kAllSeries) {
    const int index = SeriesIndex(s);
    ASSERT_GE(index, 1);
    ASSERT_LE(index, 7);
    EXPECT_EQ(order[static_cast<std::size_t>(index - 1)], SeriesLetter(s));
  }
  EXPECT_EQ(SeriesIndex(Series::kA), 1);
  EXPECT_EQ(SeriesIndex(Series::kB), 4);
  EXPECT_EQ(SeriesIndex(Series::kT), 7);
}

// The card and the export show the last series by its letter; 0 is none, and so is a
// byte past the seven series.
TEST(SeriesIndexTest, TheLastSeriesLetter) {
  const std::string order = "ADEBCFT";
  Student s;
  for (int index = 0; index <= 9; ++index) {
    s.last_series = static_cast<std::uint8_t>(index);
    const std::optional<char> letter = LastSeriesLetter(s);
    if (index >= 1 && index <= 7) {
      EXPECT_EQ(letter, order[static_cast<std::size_t>(index - 1)]) << index;
      EXPECT_EQ(SeriesIndex(*SeriesOfIndex(index)), index);
    } else {
      EXPECT_EQ(letter, std::nullopt) << index;
      EXPECT_EQ(SeriesOfIndex(index), std::nullopt) << index;
    }
  }
  s.last_series = 255;
  EXPECT_EQ(LastSeriesLetter(s), std::nullopt);
}

struct ProgressCase {
  int plan, half_plan, last_series;
  // Expected counts by series index 1..7: A D E B C F T.
  int a, d, e, b, c, f, t;
};

class SessionCountTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(SessionCountTest, GivesEverySeries) {
  const ProgressCase& p = GetParam();
  const int expected[] = {p.a, p.d, p.e, p.b, p.c, p.f, p.t};
  for (int index = 1; index <= 7; ++index) {
    EXPECT_EQ(SessionCount(index, p.plan, p.half_plan, p.last_series), expected[index - 1])
        << "series index " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, SessionCountTest,
    ::testing::Values(
        // Plan 0, half-plan 1, last series E.
        ProgressCase{0, 1, 3, 1, 1, 1, 0, 0, 0, 1},
        // Plan 2, half-plan 2, last series F: a half-plan just finished.
        ProgressCase{2, 2, 6, 6, 6, 6, 6, 6, 6, 3},
        // Last series T: the test of a new plan, whose half-plans have not begun.
        ProgressCase{1, 2, 7, 2, 2, 2, 2, 2, 2, 2},
        // The opening test only: a negative count, so none.
        ProgressCase{0, 1, 7, -1, -1, -1, -1, -1, -1, 1},
        // Last series 0: no T test; A to F give half-plan + 2 x plan - 1.
        ProgressCase{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, ProgressCase{3, 2, 0, 7, 7, 7, 7, 7, 7, 0},
        // Series after the last one done in the running half-plan count one less.
        ProgressCase{4, 1, 1, 9, 8, 8, 8, 8, 8, 5},
        // The largest progress bytes.
        ProgressCase{255, 255, 6, 765, 765, 765, 765, 765, 765, 256}));

TEST(SessionCountTest, OtherSeriesIndexesGiveNothing) {
  EXPECT_EQ(SessionCount(0, 2, 2, 6), 0);
  EXPECT_EQ(SessionCount(8, 2, 2, 6), 0);
}

TEST(TestsDoneTest, IsTheSeriesTCount) {
  Student s;
  s.plan = 4;
  s.half_plan = 1;
  s.last_series = 2;
  EXPECT_EQ(TestsDone(s), 5);
  s.last_series = 0;
  EXPECT_EQ(TestsDone(s), 0);
}

std::string Name(const std::string& surname, const std::string& first_name) {
  return surname + first_name;  // each part given padded to 15
}

TEST(DisplayNameTest, Table) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const std::string blanks12(12, ' ');
  const Case cases[] = {
      {Name("ABC" + blanks12, "XYZ" + blanks12), "ABC XYZ"},
      // A surname of 15 letters is kept whole.
      {Name("ABCDEFGHIJKLMNO", "Paul" + std::string(11, ' ')), "ABCDEFGHIJKLMNO Paul"},
      // Trailing NULs and other codes below 32 go like blanks.
      {Name(std::string("Dupont") + std::string(9, '\0'), "Anne" + std::string(10, ' ') + '\x01'),
       "Dupont Anne"},
      // An empty surname keeps the blank between the parts.
      {Name(std::string(15, ' '), "Anne" + std::string(11, ' ')), " Anne"},
      {Name("Dupont" + std::string(9, ' '), std::string(15, '\0')), "Dupont "},
      // Leading blanks stay; inner blanks stay.
      {Name("  de la Tour" + std::string(3, ' '), "Jean Luc" + std::string(7, ' ')),
       "  de la Tour Jean Luc"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.name.size(), 30u);
    EXPECT_EQ(DisplayName(c.name), c.expected);
  }
}

// The loading writes the roster name table's entries; the name pick reads a name back
// from the entry picked.
TEST(RosterEntryTest, HoldsTheNameWithABlankAndGivesItBack) {
  const std::string name = Cp("de la Tour     Marie-Ève      ");
  ASSERT_EQ(name.size(), 30u);
  const std::string entry = RosterEntry(name);
  EXPECT_EQ(entry, Cp("de la Tour      Marie-Ève      "));
  EXPECT_EQ(entry.size(), 31u);
  EXPECT_EQ(NameOfRosterEntry(entry), name);
  // An entry cut short reads as a name padded with blanks.
  EXPECT_EQ(NameOfRosterEntry("Martin"), "Martin" + std::string(24, ' '));
}

TEST(DisplayNameTest, KeepsTrailingAccentedLetters) {
  // CP850 letters are bytes above 127: a signed comparison would take them for codes
  // below 32 and drop them.
  const std::string surname = Cp("Leclercé");
  const std::string first = Cp("Zoé");
  const std::string name =
      surname + std::string(15 - surname.size(), ' ') + first + std::string(15 - first.size(), ' ');
  EXPECT_EQ(DisplayName(name), surname + ' ' + first);
}

TEST(WeightedEfficiencyTest, Table) {
  struct Case {
    int efficiency, weighting, expected;
  };
  const Case cases[] = {
      {120, 40, 120},
      {120, 100, 60},
      {120, 70, 90},
      {0, 40, 0},
      // Halves go away from zero: 3 x 0.5 x 1 = 1.5 gives 2.
      {3, 100, 2},
      // 5 x 0.5 x 0.2 = 0.5 exactly: rounded up, not lost to binary fractions.
      {5, 148, 1},
      // A weighting byte above 100 lowers the factor: 120 x 0.5 x (-30 / 60 + 1) = 30.
      {120, 130, 30},
      // At 160 the factor is 0; above, the value is negative and kept to 16 bits.
      {120, 160, 0},
      {120, 220, 65536 - 60},
      // The 16 bits wrap: 65535 x 0.5 x (100 / 60 + 1) = 87380 gives 87380 - 65536.
      {65535, 0, 87380 - 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeightedEfficiency(static_cast<std::uint16_t>(c.efficiency),
                                 static_cast<std::uint8_t>(c.weighting)),
              c.expected)
        << "efficiency " << c.efficiency << ", weighting " << c.weighting;
  }
}

TEST(StudentTest, SessionsCountsSeriesCThroughItsBlock) {
  Student s;
  EXPECT_EQ(s.Sessions(Series::kC), 0u);
  s.results_c.emplace().first_result = {{5, 3}, {6, 2}};
  s.results_a = {{4, 40}};
  EXPECT_EQ(s.Sessions(Series::kC), 2u);
  EXPECT_EQ(s.Sessions(Series::kA), 1u);
  EXPECT_EQ(s.Sessions(Series::kT), 0u);
}

TEST(FreeStudentsTest, EmptiesTheListAndTheRosterTable) {
  StudentData data;
  Student s;
  s.name = std::string(30, 'x');
  s.results_c.emplace().first_result = {{5, 3}};
  data.students.push_back(s);
  data.roster_names.push_back(std::string(31, 'x'));
  FreeStudents(data);
  EXPECT_EQ(data.count(), 0u);
  EXPECT_TRUE(data.roster_names.empty());
}

}  // namespace
}  // namespace taviro
