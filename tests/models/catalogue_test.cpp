#include "models/catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/student_fixture.hpp"

namespace taviro {
namespace {

using testing::EveryField;

TEST(CatalogueTest, EverySeriesReadsItsOwnFieldsInTheOrderOfTheSums) {
  struct Case {
    Series series;
    std::vector<double> values;  // session 1, as stored
    std::vector<double> factors;
  };
  const Case cases[] = {
      {Series::kT, {250, 7, 300, 123}, {10, 1, 1, 1}},
      {Series::kA, {9, 77}, {1, 1}},
      {Series::kB, {410}, {10}},
      {Series::kC, {8, 3}, {1, 1}},
      {Series::kD, {210}, {1}},
      {Series::kE, {66, 12}, {1, 1}},
      {Series::kF, {14}, {1}},
  };
  const Student student = EveryField();
  for (const Case& c : cases) {
    const SeriesEntry& entry = SeriesOf(c.series);
    ASSERT_EQ(entry.series, c.series);
    ASSERT_EQ(entry.fields.size(), c.values.size()) << SeriesLetter(c.series);
    for (std::size_t m = 0; m < entry.fields.size(); ++m) {
      EXPECT_EQ(entry.fields[m].value(student, 0), c.values[m]) << SeriesLetter(c.series) << m;
      EXPECT_EQ(entry.fields[m].shown_factor, c.factors[m]) << SeriesLetter(c.series) << m;
    }
  }
}

TEST(CatalogueTest, OnlySeriesTCountsTestsAndOnlySeriesESplitsByTolerance) {
  for (const SeriesEntry& entry : kSeriesCatalogue) {
    EXPECT_EQ(entry.limit == SessionLimit::kTests, entry.series == Series::kT);
    EXPECT_EQ(entry.split_by_tolerance, entry.series == Series::kE);
  }
}

TEST(CatalogueTest, MeasuresNameRealFieldsAndUsableScales) {
  for (int number = 1; number <= kMeasureCount; ++number) {
    const MeasureEntry& measure = MeasureOf(number);
    EXPECT_LT(measure.field, SeriesOf(measure.series).fields.size()) << number;
    EXPECT_LT(measure.default_lower, measure.default_upper) << number;
  }
}

TEST(CatalogueTest, TheTenMeasuresChartTheirFields) {
  struct Case {
    int number;
    double charted;  // session 1 of EveryField, times the shown factor
    unsigned half_plans;
  };
  const Case cases[] = {{1, 2500, 2}, {2, 123, 2}, {3, 9, 1},   {4, 77, 1}, {5, 4100, 1},
                        {6, 8, 1},    {7, 3, 1},   {8, 210, 1}, {9, 66, 1}, {10, 14, 1}};
  const Student student = EveryField();
  for (const Case& c : cases) {
    const MeasureEntry& measure = MeasureOf(c.number);
    const Field& field = FieldOf(measure);
    EXPECT_EQ(field.value(student, 0) * field.shown_factor, c.charted) << c.number;
    EXPECT_EQ(measure.half_plans_per_node, c.half_plans) << c.number;
  }
}

TEST(CatalogueTest, ASeriesCBlockIsAListEvenWithoutSessions) {
  Student student;
  EXPECT_FALSE(HasList(student, Series::kC));
  student.results_c = SeriesCBlock{};
  EXPECT_TRUE(HasList(student, Series::kC));
  EXPECT_FALSE(HasList(student, Series::kA));
  student.results_a = {{1, 1}};
  EXPECT_TRUE(HasList(student, Series::kA));
}

}  // namespace
}  // namespace taviro
