/*
 * Checks how a sample of students is built from a Selection and the student data. BuildSample
 * keeps the students who meet the criteria and the filter, lists their names, and adds their
 * sessions to one list of totals per series, where entry k - 1 holds the count and sums of session
 * k. The filter, criteria and chosen individual must be set before the call, because the totals
 * are worked out then and stay in the Selection until the next build. FindIndividual supplies the
 * chosen individual, whose spelling tolerance decides which students count in series E.
 */
#include "models/sample.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "models/criteria.hpp"
#include "support/student_fixture.hpp"

namespace taviro {
namespace {

using testing::MakeStudent;
using testing::Name30;

// Series T is kept apart because its window is counted in tests, while these six are counted in
// sessions.
constexpr Series kSeriesAToF[] = {Series::kA, Series::kB, Series::kC,
                                  Series::kD, Series::kE, Series::kF};

// The expected length of the sums in each session total, written out by hand so that the check
// does not depend on the catalogue.
std::size_t MeasureCount(Series series) {
  switch (series) {
    case Series::kT:
      return 4;
    case Series::kA:
    case Series::kC:
    case Series::kE:
      return 2;
    default:
      return 1;
  }
}

StudentData DataOf(std::vector<Student> students) {
  StudentData data;
  data.students = std::move(students);
  return data;
}

// ---- The filter window ----

struct FilterCase {
  const char* what;
  int filter;
  int tests;
  int sessions;  // held in each series A to F; -1: two per plan
  bool admitted;
  std::size_t counted;    // sessions summed in each series A to F
  std::size_t counted_t;  // T tests summed
};

class FilterWindowTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterWindowTest, AdmitsAndSumsTheSessionsOfTheWindow) {
  const FilterCase& c = GetParam();
  Selection selection;
  // A filter of n asks for at least n T tests, then sums the first n tests and the first 2 * (n -
  // 1) sessions of each other series. Filter 3 thus takes 3 tests and 4 sessions, and filter 13
  // takes 13 tests and 24 sessions.
  selection.filter = c.filter;
  const StudentData data = DataOf({MakeStudent("ELEVE", c.tests, c.sessions)});
  BuildSample(selection, data);

  ASSERT_EQ(selection.sample_count, c.admitted ? 1u : 0u) << c.what;
  // The name table runs in step with the count, also when the student is left out and both are
  // zero.
  ASSERT_EQ(selection.sample_names.size(), selection.sample_count) << c.what;
  for (const Series series : kSeriesAToF) {
    const auto& totals = selection.Totals(series);
    ASSERT_EQ(totals.size(), c.counted) << c.what << " series " << Slot(series);
    for (std::size_t k = 1; k <= totals.size(); ++k) {
      // There is one student in the data, so a session that is present has been counted once.
      EXPECT_EQ(totals[k - 1].count, 1u) << c.what;
      // Session k holds k: the first sessions are the ones summed, in order.
      EXPECT_EQ(totals[k - 1].sums.at(0), static_cast<double>(k)) << c.what;
    }
  }
  const auto& t = selection.Totals(Series::kT);
  ASSERT_EQ(t.size(), c.counted_t) << c.what;
  // A student left out has no T totals, and back() must not be called on an empty list. Otherwise
  // the last test summed holds its own number, which shows that the window stopped at the right
  // one.
  if (!t.empty()) {
    EXPECT_EQ(t.back().sums.at(0), static_cast<double>(c.counted_t)) << c.what;
  }
}

// A student given -1 holds two sessions per T test: five tests give ten sessions, of which filter
// 3 sums four. With four tests but only three sessions held, the same window of four sums just
// those three. Without a filter the caps are 14 tests and 26 sessions, so the student with 15 and
// 30 loses the rest.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterWindowTest,
    ::testing::Values(
        FilterCase{"filter 2, one T test: left out", 2, 1, -1, false, 0, 0},
        FilterCase{"filter 2, two T tests: tests 1-2, sessions 1-2", 2, 2, -1, true, 2, 2},
        FilterCase{"filter 3, two T tests: left out", 3, 2, -1, false, 0, 0},
        FilterCase{"filter 3, five T tests: tests 1-3, sessions 1-4", 3, 5, -1, true, 4, 3},
        FilterCase{"filter 3, fewer sessions held than the window", 3, 4, 3, true, 3, 3},
        FilterCase{"filter 13, twelve T tests: left out", 13, 12, -1, false, 0, 0},
        FilterCase{"filter 13, thirteen T tests: 13 tests, 24 sessions", 13, 13, -1, true, 24, 13},
        FilterCase{"no filter admits a student who has done nothing", kNoFilter, 0, 0, true, 0, 0},
        FilterCase{"no filter, one T test: all of it", kNoFilter, 1, -1, true, 2, 1},
        FilterCase{"no filter stops at 14 tests and 26 sessions", kNoFilter, 15, 30, true, 26,
                   14}));

// ---- Criteria ----

struct SexCase {
  int item;  // sex menu item
  char sex;
  bool matches;
};

class SexCriterionTest : public ::testing::TestWithParam<SexCase> {};

TEST_P(SexCriterionTest, ComparesTheCodeExactly) {
  const SexCase& c = GetParam();
  Selection selection;
  // Items 1 and 2 select the codes M and F, and lower case does not match them. Item 3 puts no
  // condition on the sex, so even the code m passes.
  selection.sex = SexOfItem(c.item);
  Student student = MakeStudent("ELEVE", 1);
  student.sex = c.sex;
  EXPECT_EQ(MatchesCriteria(selection, student), c.matches)
      << "item " << c.item << " sex " << c.sex;
}

INSTANTIATE_TEST_SUITE_P(Sexes, SexCriterionTest,
                         ::testing::Values(SexCase{1, 'M', true}, SexCase{1, 'F', false},
                                           SexCase{1, 'm', false}, SexCase{2, 'F', true},
                                           SexCase{2, 'M', false}, SexCase{2, 'f', false},
                                           SexCase{3, 'M', true}, SexCase{3, 'F', true},
                                           SexCase{3, 'm', true}));

struct BoundsCase {
  const char* what;
  // Each case changes the starting selection, the student or both, and leaves everything else at
  // values that match. A refusal therefore comes from the field the case names.
  std::function<void(Selection&, Student&)> change;
  bool matches;
};

class BoundsCriterionTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsCriterionTest, IntervalsIncludeTheirBounds) {
  const BoundsCase& c = GetParam();
  Selection selection;  // the start criteria
  Student student = MakeStudent("ELEVE", 1);
  c.change(selection, student);
  EXPECT_EQ(MatchesCriteria(selection, student), c.matches) << c.what;
}

// Both ends of a range are admitted: the starting ranges are 1 to 9 for csp and 1 to 5 for the
// level, so 9 and 5 pass while 0, 10 and 6 do not. Years are stored less 1900, so 75 stands for
// 1975.
INSTANTIATE_TEST_SUITE_P(
    Bounds, BoundsCriterionTest,
    ::testing::Values(
        BoundsCase{"born 1900", [](Selection&, Student& s) { s.birth_year = 0; }, true},
        BoundsCase{"born 1999", [](Selection&, Student& s) { s.birth_year = 99; }, true},
        BoundsCase{"born 2000", [](Selection&, Student& s) { s.birth_year = 100; }, true},
        BoundsCase{"born 2155", [](Selection&, Student& s) { s.birth_year = 255; }, true},
        BoundsCase{"csp 0", [](Selection&, Student& s) { s.csp = 0; }, false},
        BoundsCase{"csp 9", [](Selection&, Student& s) { s.csp = 9; }, true},
        BoundsCase{"csp 10", [](Selection&, Student& s) { s.csp = 10; }, false},
        BoundsCase{"level 0", [](Selection&, Student& s) { s.school_level = 0; }, false},
        BoundsCase{"level 5", [](Selection&, Student& s) { s.school_level = 5; }, true},
        BoundsCase{"level 6", [](Selection&, Student& s) { s.school_level = 6; }, false},
        BoundsCase{"year 75..75, born 1974",
                   [](Selection& sel, Student& s) {
                     sel.year = {75, 75};
                     s.birth_year = 74;
                   },
                   false},
        BoundsCase{"year 75..75, born 1975",
                   [](Selection& sel, Student& s) {
                     sel.year = {75, 75};
                     s.birth_year = 75;
                   },
                   true},
        BoundsCase{"csp 3..7, csp 8",
                   [](Selection& sel, Student& s) {
                     sel.csp = {3, 7};
                     s.csp = 8;
                   },
                   false}));

TEST(SampleCriteriaTest, TheStartCriteriaAdmitEveryYearOfBirth) {
  std::vector<Student> students;
  for (int year : {0, 50, 99, 100, 105, 200, 255}) {
    Student s = MakeStudent("ELEVE", 2);
    s.birth_year = static_cast<std::uint8_t>(year);
    s.sex = year % 2 == 0 ? 'F' : 'M';
    // The remainders keep csp within 1 to 9 and the level within 1 to 5, so the year is the only
    // field that could have a student refused. For 255 they give csp 4 and level 1.
    s.csp = static_cast<std::uint8_t>(1 + year % 9);
    s.school_level = static_cast<std::uint8_t>(1 + year % 5);
    students.push_back(s);
  }
  Selection selection;
  BuildSample(selection, DataOf(students));
  EXPECT_EQ(selection.sample_count, 7u);
}

// ---- Session totals ----

TEST(SessionTotalsTest, SumsEveryMeasureInTheSeriesOrder) {
  // Zero tests and zero sessions give empty lists, so the results set by hand below are the only
  // ones summed. The student is still admitted, as the selection starts without a filter.
  Student first = MakeStudent("PREMIER", 0, 0);
  first.results_t = {{31, 62, 45, 50}};
  first.results_a = {{11, 12}};
  first.results_b = {{1000}};
  // The block is optional and has to be created before its session list can be filled.
  first.results_c.emplace();
  first.results_c->first_result = {{21, 3}};
  first.results_c->not_seen = 40;  // error categories are not summed
  first.results_d = {{70}};
  first.results_e = {{13, 80}};
  first.results_f = {{44}};
  Student second = MakeStudent("SECOND", 0, 0);
  second.results_t = {{9, 8, 7, 6}};
  second.results_a = {{1, 2}};
  second.results_b = {{24}};
  second.results_c.emplace();
  second.results_c->first_result = {{1, 4}};
  second.results_d = {{30}};
  second.results_e = {{2, 20}};
  second.results_f = {{6}};
  Student without_c = MakeStudent("SANS C", 0, 0);
  // This student has series A only, which raises the count there to 3 and leaves the other series
  // at 2. The sums for A become 11 + 1 + 100 = 112 and 12 + 2 + 100 = 114.
  without_c.results_a = {{100, 100}};

  Selection selection;
  BuildSample(selection, DataOf({first, second, without_c}));
  ASSERT_EQ(selection.sample_count, 3u);

  const struct {
    Series series;
    unsigned count;
    std::vector<double> sums;
  } expected[] = {
      {Series::kT, 2, {40, 70, 52, 56}},
      {Series::kA, 3, {112, 114}},
      {Series::kB, 2, {1024}},
      {Series::kC, 2, {22, 7}},
      {Series::kD, 2, {100}},
      {Series::kE, 2, {15, 100}},
      {Series::kF, 2, {50}},
  };
  for (const auto& e : expected) {
    const auto& totals = selection.Totals(e.series);
    // The students hold one session at most in each series, so the totals have a single entry, and
    // the checks below can index it.
    ASSERT_EQ(totals.size(), 1u) << "series " << Slot(e.series);
    EXPECT_EQ(totals[0].count, e.count) << "series " << Slot(e.series);
    EXPECT_EQ(totals[0].sums, e.sums) << "series " << Slot(e.series);
  }
}

TEST(SessionTotalsTest, LargeSumsStayExact) {
  // 300 students at the largest 16-bit speed: the sums need more than 16 bits.
  std::vector<Student> students;
  for (int i = 0; i < 300; ++i) {
    Student s = MakeStudent("ELEVE", 0, 0);
    s.results_b = {{65535}};
    students.push_back(s);
  }
  Selection selection;
  BuildSample(selection, DataOf(students));
  ASSERT_EQ(selection.Totals(Series::kB).size(), 1u);
  EXPECT_EQ(selection.Totals(Series::kB)[0].count, 300u);
  // The sum is 19,660,500. A double holds whole numbers of this size exactly, so plain equality is
  // the right comparison.
  EXPECT_EQ(selection.Totals(Series::kB)[0].sums[0], 300.0 * 65535.0);
}

// Tolerant and strict students side by side; the chosen individual decides series E.
struct ToleranceCase {
  const char* what;
  std::optional<std::size_t> individual;  // index in the student list
  unsigned e_count;
  double e_score_sum;
};

class ToleranceRuleTest : public ::testing::TestWithParam<ToleranceCase> {};

// Series E is summed only over students whose tolerance equals that of the chosen individual, or
// over everyone when none is chosen. The scores 11, 21 and 31 give 63 without an individual, 42
// for the tolerant one and 21 for the strict one.
TEST_P(ToleranceRuleTest, SeriesETakesOnlyStudentsMarkedAsTheIndividual) {
  const ToleranceCase& c = GetParam();
  Student tolerant = MakeStudent("TOLERANT", 1, 2, 10);  // E session 1 scores 11
  Student strict = MakeStudent("STRICT", 1, 2, 20);      // E session 1 scores 21
  strict.spelling_tolerance = false;
  Student other_tolerant = MakeStudent("AUTRE", 1, 2, 30);  // 31
  const StudentData data = DataOf({tolerant, strict, other_tolerant});

  Selection selection;
  // The individual is given by index in the student list and has to be set before the build, which
  // reads his tolerance.
  selection.chosen_individual = c.individual;
  BuildSample(selection, data);

  // The tolerance rule affects the series E totals alone: a student left out of them still belongs
  // to the sample.
  EXPECT_EQ(selection.sample_count, 3u) << c.what;
  const auto& e = selection.Totals(Series::kE);
  // Each student holds two sessions, so the list has two entries however many students contribute
  // to it.
  ASSERT_EQ(e.size(), c.e_count == 0 ? 0u : 2u) << c.what;
  if (c.e_count != 0) {
    EXPECT_EQ(e[0].count, c.e_count) << c.what;
    EXPECT_EQ(e[0].sums[0], c.e_score_sum) << c.what;
  }
  // The other series take every sample student.
  for (const Series series : {Series::kA, Series::kB, Series::kC, Series::kD, Series::kF}) {
    EXPECT_EQ(selection.Totals(series).at(0).count, 3u) << c.what;
  }
  EXPECT_EQ(selection.Totals(Series::kT).at(0).count, 3u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Tolerance, ToleranceRuleTest,
                         ::testing::Values(ToleranceCase{"no chosen individual", std::nullopt, 3,
                                                         11 + 21 + 31},
                                           ToleranceCase{"tolerant individual", 0, 2, 11 + 31},
                                           ToleranceCase{"strict individual", 1, 1, 21}));

TEST(SessionTotalsTest, AddToSampleWithoutIndividualTakesSeriesE) {
  Selection selection;
  Student strict = MakeStudent("STRICT", 1);
  strict.spelling_tolerance = false;
  // A null individual means that no tolerance is compared, so the strict student's series E is
  // taken.
  AddToSample(selection, strict, nullptr);
  Student tolerant = MakeStudent("TOLERANT", 1);
  // AddToSample adds to what the selection already holds. Compared with a strict individual, this
  // tolerant student raises the sample count and series A to 2, but leaves series E at 1.
  AddToSample(selection, tolerant, &strict);
  EXPECT_EQ(selection.sample_count, 2u);
  EXPECT_EQ(selection.Totals(Series::kE).at(0).count, 1u);
  EXPECT_EQ(selection.Totals(Series::kA).at(0).count, 2u);
}

// Forty students computed from their index alone, so that each run gets the same data. Tests run
// from 0 to 15 and sessions from 0 to 30, independently of each other, which goes past the caps of
// 14 and 26. The csp and level stay within the starting ranges, so the filter alone decides who is
// admitted.
std::vector<Student> VariedStudents() {
  std::vector<Student> students;
  for (int i = 0; i < 40; ++i) {
    const int tests = i % 16;
    Student s = MakeStudent("ELEVE" + std::to_string(i), tests, (i * 7) % 31, i);
    s.sex = i % 3 == 0 ? 'F' : 'M';
    s.birth_year = static_cast<std::uint8_t>(60 + i % 30);
    s.csp = static_cast<std::uint8_t>(1 + i % 9);
    s.school_level = static_cast<std::uint8_t>(1 + i % 5);
    s.spelling_tolerance = i % 4 != 0;
    // A student without the series C block must be handled along with the rest, so every fifth one
    // has none.
    if (i % 5 == 0) s.results_c.reset();
    students.push_back(s);
  }
  return students;
}

TEST(SessionTotalsTest, CountsNeverIncreaseAlongAList) {
  const StudentData data = DataOf(VariedStudents());
  for (const int filter : {2, 5, 13, kNoFilter}) {
    Selection selection;
    selection.filter = filter;
    BuildSample(selection, data);
    // An empty sample would make the loops below pass without checking anything. Even filter 13
    // admits six students: 13, 14, 15, 29, 30 and 31.
    ASSERT_GT(selection.sample_count, 0u) << "filter " << filter;
    for (const Series series : kAllSeries) {
      // A student who has session k also has those before it, so a count cannot exceed the one
      // before. Starting from the sample count puts the same limit on the first entry.
      unsigned previous = selection.sample_count;
      for (const SessionTotal& entry : selection.Totals(series)) {
        // The list ends at the last session somebody holds, so an entry without students would be
        // an error.
        EXPECT_GT(entry.count, 0u);
        EXPECT_LE(entry.count, previous) << "filter " << filter << " series " << Slot(series);
        EXPECT_EQ(entry.sums.size(), MeasureCount(series));
        previous = entry.count;
      }
    }
  }
}

// Everything a report reads of the sample.
struct SampleView {
  unsigned count;
  std::vector<std::string> names;
  std::vector<std::vector<std::pair<unsigned, std::vector<double>>>> totals;
  // The default comparison goes member by member and includes the order of names and sessions.
  // Comparing the sums exactly is sound because they are sums of small whole numbers.
  bool operator==(const SampleView&) const = default;
};

SampleView ViewOf(const Selection& selection) {
  SampleView view{selection.sample_count, selection.sample_names, {}};
  for (const Series series : kAllSeries) {
    // The reference stays valid while this series is filled, since the next list is added only on
    // the next turn of the loop.
    auto& list = view.totals.emplace_back();
    for (const SessionTotal& entry : selection.Totals(series)) {
      list.emplace_back(entry.count, entry.sums);
    }
  }
  return view;
}

TEST(BuildSampleTest, BuildingAgainGivesTheSameSample) {
  const StudentData data = DataOf(VariedStudents());
  Selection selection;
  selection.filter = 3;
  // Index 4 is a strict student, as 4 is a multiple of 4, so the tolerance rule for series E takes
  // part in the comparison too.
  selection.chosen_individual = 4;
  BuildSample(selection, data);
  // The view is a copy, so it keeps the first result while the next build replaces the totals in
  // the selection.
  const SampleView first = ViewOf(selection);
  ASSERT_GT(first.count, 0u);
  BuildSample(selection, data);
  EXPECT_EQ(ViewOf(selection), first);

  // A narrower sample in between leaves nothing behind.
  selection.csp = {2, 2};
  BuildSample(selection, data);
  // The filter of 3 admits 31 of the forty students; with csp 2 only students 10, 19, 28 and 37
  // are left.
  EXPECT_LT(selection.sample_count, first.count);
  // This is the range the selection started with, so the same sample as before is expected.
  selection.csp = {1, 9};
  BuildSample(selection, data);
  EXPECT_EQ(ViewOf(selection), first);
}

TEST(BuildSampleTest, NarrowerCriteriaFreeTheOldTotals) {
  Selection selection;
  BuildSample(selection, DataOf({MakeStudent("LONG", 10), MakeStudent("COURT", 1)}));
  // Ten tests give twenty sessions. The next build has to shorten the list to two entries, not
  // merely set the other eighteen to zero.
  ASSERT_EQ(selection.Totals(Series::kA).size(), 20u);
  BuildSample(selection, DataOf({MakeStudent("COURT", 1)}));
  EXPECT_EQ(selection.sample_count, 1u);
  EXPECT_EQ(selection.Totals(Series::kA).size(), 2u);
  EXPECT_EQ(selection.Totals(Series::kA)[0].count, 1u);
  // Empty student data must clear the count and the totals left by the build before.
  BuildSample(selection, {});
  EXPECT_EQ(selection.sample_count, 0u);
  for (const Series series : kAllSeries) EXPECT_TRUE(selection.Totals(series).empty());
}

TEST(BuildSampleTest, NameTableHoldsTheAdmittedInOrderWithoutLimit) {
  std::vector<Student> students;
  for (int i = 0; i < 600; ++i) students.push_back(MakeStudent(std::to_string(i), 1 + i % 2));
  Selection selection;
  selection.filter = 2;  // only the students with two T tests (odd i)
  BuildSample(selection, DataOf(students));
  ASSERT_EQ(selection.sample_count, 300u);
  ASSERT_EQ(selection.sample_names.size(), 300u);
  EXPECT_EQ(selection.sample_names.front(), Name30("1", "Jean"));
  // Entry n of the table is student 2n + 1, since even numbers are left out: entry 254 is student
  // 509 and the last one, 299, is student 599.
  EXPECT_EQ(selection.sample_names[254], Name30("509", "Jean"));
  EXPECT_EQ(selection.sample_names.back(), Name30("599", "Jean"));
}

// ---- The chosen individual ----

struct FindCase {
  const char* what;
  std::string chosen_name;
  std::optional<std::size_t> found;
};

class FindIndividualTest : public ::testing::TestWithParam<FindCase> {};

// The whole stored name must match, so DUPONTEL is not taken for DUPONT, nor Jeanne for Jean. Of
// the two students named DUPONT, at indexes 1 and 2, the first is taken.
TEST_P(FindIndividualTest, TakesTheFirstStudentOfThatName) {
  const FindCase& c = GetParam();
  const StudentData data = DataOf({MakeStudent("MARTIN", 1), MakeStudent("DUPONT", 2),
                                   MakeStudent("DUPONT", 3), MakeStudent("DUPONTEL", 1)});
  Selection selection;
  selection.chosen_individual = 3;  // left from an earlier look-up
  selection.chosen_name = c.chosen_name;
  // No case expects index 3, so a look-up that kept the old value would fail in all of them. When
  // the name is not found, the individual must be reset to none.
  FindIndividual(selection, data);
  EXPECT_EQ(selection.chosen_individual, c.found) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindIndividualTest,
    ::testing::Values(FindCase{"the first of two equal names", Name30("DUPONT", "Jean"), 1},
                      FindCase{"a single name", Name30("MARTIN", "Jean"), 0},
                      FindCase{"all 30 characters count", Name30("DUPONT", "Jeanne"), std::nullopt},
                      FindCase{"no such student", Name30("DURAND", "Paul"), std::nullopt},
                      FindCase{"an empty chosen name", "", std::nullopt}));

}  // namespace
}  // namespace taviro
