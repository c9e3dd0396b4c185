/*
 * Checks the table of criteria that drives the selection: menu items numbered from 1, the ranges a
 * Selection starts with, and the conversion between bounds as typed and bounds as stored. Each
 * interval criterion points to the Selection member it governs, so one loop can check them all.
 * The last tests use the year of birth, stored as its distance from 1900.
 */
#include "models/criteria.hpp"

#include <gtest/gtest.h>

#include <string>

#include "codepage/cp850.hpp"

namespace taviro {
namespace {

std::vector<const IntervalCriterion*> Intervals() {
  std::vector<const IntervalCriterion*> intervals;
  for (const Criterion& criterion : kCriteria) {
    // The loop variable is a reference, so these pointers lead into kCriteria itself and stay
    // valid after the function returns.
    if (criterion.kind == CriterionKind::kInterval) intervals.push_back(&criterion.interval);
  }
  return intervals;
}

TEST(CriteriaTableTest, EachItemIsItsEntryAndEachIntervalStartsAtItsWidest) {
  for (int item = 1; item <= static_cast<int>(std::size(kCriteria)); ++item) {
    ASSERT_NE(CriterionOfItem(item), nullptr) << item;
    EXPECT_EQ(ItemOfCriterion(*CriterionOfItem(item)), item);
  }
  EXPECT_EQ(CriterionOfItem(0), nullptr);
  EXPECT_EQ(CriterionOfItem(static_cast<int>(std::size(kCriteria)) + 1), nullptr);
  // A new criterion's field starts at every value the criterion takes.
  const Selection selection;
  // Without an interval in the table the loop below would pass without checking anything.
  ASSERT_FALSE(Intervals().empty());
  for (const IntervalCriterion* interval : Intervals()) {
    EXPECT_EQ(selection.*interval->range, WidestRange(*interval)) << interval->lowest;
    // A stored bound is the typed one less the offset: for the year, 2155 - 1900 = 255, the
    // largest value that fits.
    EXPECT_LE(interval->highest - interval->offset, 255) << "a bound a byte cannot hold";
  }
}

TEST(CriteriaTableTest, RangesAreSetFromTheBoundsAsTypedWithinTheCriterionsOwn) {
  const IntervalCriterion& year = *IntervalCriterionOf(&Selection::year);
  struct Case {
    long lower, upper;
    bool taken;
    Range stored;
  };
  const Case cases[] = {
      {1950, 1990, true, {50, 90}},  {1962, 1962, true, {62, 62}},  {1900, 2155, true, {0, 255}},
      {1899, 1990, false, {0, 255}}, {1950, 2156, false, {0, 255}}, {1990, 1950, false, {0, 255}},
  };
  for (const Case& c : cases) {
    // A fresh selection for each case shows that a refused range leaves the starting {0, 255} in
    // place.
    Selection selection;
    EXPECT_EQ(SetRange(selection, year, c.lower, c.upper), c.taken) << c.lower << ".." << c.upper;
    EXPECT_EQ(selection.year, c.stored) << c.lower << ".." << c.upper;
  }
}

TEST(CriteriaTableTest, ARangeReadsAsTypedAndAsTheDescriptionSaysIt) {
  const IntervalCriterion& year = *IntervalCriterionOf(&Selection::year);
  EXPECT_EQ(BoundsText({50, 90}, year), "1950..1990");
  EXPECT_EQ(RangeText({50, 90}, year), "1950..1990");
  EXPECT_EQ(DescribedRange({50, 90}, year), Cp("de 1950 à 1990"));
  EXPECT_EQ(BoundsText({62, 62}, year), "1962..1962");
  EXPECT_EQ(RangeText({62, 62}, year), "1962");
  EXPECT_EQ(DescribedRange({62, 62}, year), "1962");
  Selection selection;
  selection.sex = 'F';
  for (const Criterion& criterion : kCriteria) {
    if (criterion.kind == CriterionKind::kSex) {
      // The trailing blanks belong to the expected value, so trimming or changing the padding
      // fails here.
      EXPECT_EQ(DescribedValue(selection, criterion), Cp("féminin    "));
    }
  }
}

}  // namespace
}  // namespace taviro
