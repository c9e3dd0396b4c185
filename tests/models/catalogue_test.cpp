/*
 * Checks the catalogue of series and measures against the known values of the EveryField student.
 * The first test reads the stored values field by field. A later one goes from a measure's name to
 * its number, its entry and its field, and checks the value as charted, after the shown factor.
 */
#include "models/catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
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
    // The loop below uses one index for both lists, so the sizes must agree first: an extra field
    // would read past the expected values.
    ASSERT_EQ(entry.fields.size(), c.values.size()) << SeriesLetter(c.series);
    for (std::size_t m = 0; m < entry.fields.size(); ++m) {
      EXPECT_EQ(entry.fields[m].value(student, 0), c.values[m]) << SeriesLetter(c.series) << m;
      EXPECT_EQ(entry.fields[m].shown_factor, c.factors[m]) << SeriesLetter(c.series) << m;
    }
  }
}

TEST(CatalogueTest, OnlySeriesTCountsTestsAndOnlySeriesESplitsByTolerance) {
  for (const SeriesEntry& entry : kSeriesCatalogue) {
    // Comparing two booleans checks both directions: series T must have this limit and the other
    // series must not.
    EXPECT_EQ(entry.limit == SessionLimit::kTests, entry.series == Series::kT);
    EXPECT_EQ(entry.split_by_tolerance, entry.series == Series::kE);
  }
}

TEST(CatalogueTest, MeasuresNameRealFieldsAndUsableScales) {
  for (int number = 1; number <= kMeasureCount; ++number) {
    const MeasureEntry& measure = MeasureOf(number);
    // The measure holds a zero-based index into its series' fields, so an index equal to the field
    // count is already out of range.
    EXPECT_LT(measure.field, SeriesOf(measure.series).fields.size()) << number;
    EXPECT_LT(measure.default_lower, measure.default_upper) << number;
  }
}

TEST(CatalogueTest, TheTenMeasuresChartTheirFields) {
  struct Case {
    const char* name;
    double charted;  // session 1 of EveryField, times the shown factor
    unsigned half_plans;
  };
  const Case cases[] = {{"T:vitesse", 2500, 2}, {"T:eff.pond.", 123, 2},   {"A:vitesse", 9, 1},
                        {"A:score", 77, 1},     {"B:vitesse", 4100, 1},    {"C:vitesse", 8, 1},
                        {"C:erreurs", 3, 1},    {"D:pourcentage", 210, 1}, {"E:score", 66, 1},
                        {"F:vitesse", 14, 1}};
  const Student student = EveryField();
  for (const Case& c : cases) {
    const int number = MeasureNumberOfName(c.name);
    // Zero means the name was not found, and the test stops before handing it to MeasureOf, whose
    // numbers start at 1.
    ASSERT_NE(number, 0) << c.name;
    const MeasureEntry& measure = MeasureOf(number);
    const Field& field = FieldOf(measure);
    // For T:vitesse the stored 250 times the factor 10 gives 2500; for A:vitesse the factor is 1
    // and 9 stays 9.
    EXPECT_EQ(field.value(student, 0) * field.shown_factor, c.charted) << c.name;
    EXPECT_EQ(measure.half_plans_per_node, c.half_plans) << c.name;
  }
}

// The command line names the measures: each name is its own, and reads back as its
// number, whatever the case of its series' letter.
TEST(CatalogueTest, EveryMeasureHasAStableNameOfItsOwn) {
  std::set<std::string> names;
  for (int number = 1; number <= kMeasureCount; ++number) {
    const MeasureEntry& measure = MeasureOf(number);
    const std::string name = MeasureName(measure);
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_EQ(name.substr(0, 2), std::string(1, SeriesLetter(measure.series)) + ":") << name;
    EXPECT_GT(name.size(), 2u) << number;
    EXPECT_EQ(MeasureNumberOfName(name), number) << name;
    std::string lower = name;
    // Only the series letter changes case, T:vitesse becoming t:vitesse; the rest of the name
    // stays as it was.
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    EXPECT_EQ(MeasureNumberOfName(lower), number) << lower;
  }
  EXPECT_EQ(MeasureNumberOfName("T:"), 0);
  EXPECT_EQ(MeasureNumberOfName("vitesse"), 0);
  EXPECT_EQ(MeasureNumberOfName(""), 0);
}

TEST(CatalogueTest, ASeriesCBlockIsAListEvenWithoutSessions) {
  Student student;
  // The series C results are an optional block, so its presence alone makes a list; series A needs
  // a session in its vector.
  EXPECT_FALSE(HasList(student, Series::kC));
  student.results_c = SeriesCBlock{};
  EXPECT_TRUE(HasList(student, Series::kC));
  EXPECT_FALSE(HasList(student, Series::kA));
  student.results_a = {{1, 1}};
  EXPECT_TRUE(HasList(student, Series::kA));
}

}  // namespace
}  // namespace taviro
