// The Moyennes sheet of the demo disks against the series tables' screens: the same
// students, a sample of everyone, the sample's cells read off each page.
#include <gtest/gtest.h>

#include <cmath>

#include "codepage/letter_case.hpp"
#include "export/export_sheets.hpp"
#include "loading/disk_pass.hpp"
#include "models/catalogue.hpp"
#include "models/sample.hpp"
#include "support/test_app.hpp"
#include "tables/tables.hpp"
#include "textui/format.hpp"

namespace taviro {
namespace {

constexpr int kFirstDataRow = 9;
constexpr int kRowsPerPage = 15;

// A number of the sheet as a table cell shows it, without its blanks.
std::string Shown(const SheetCell& cell) {
  if (cell.kind != SheetCell::Kind::kNumber) return "(pas un nombre)";
  std::string mask = "##########";
  if (cell.number.decimals > 0) mask += "." + std::string(cell.number.decimals, '#');
  return std::string(Trimmed(FormatMask(cell.number.Value(), mask)));
}

StudentData DemoStudents() {
  StudentData data;
  LoadedFiles loaded;
  for (const char* name : {"/disk1/", "/disk2/"}) {
    FolderDisk disk(std::string(TAVIRO_DEMO_DIR) + name, name);
    EXPECT_FALSE(disk.Open());
    PassOverDisk(data, disk, loaded);
  }
  return data;
}

class MeansTest : public ::testing::Test {
 protected:
  MeansTest() {
    app.ui.windows.EraseTop(app.ui.screen);
    app.ui.frame = kMenuFrame;
    app.data = DemoStudents();
    app.selection = SampleOfEveryone();
  }

  // The Moyennes rows of a series (and tolerance, for series E), in session order.
  std::vector<std::vector<SheetCell>> MeansOf(const Sheet& means, Series series,
                                              const std::string& tolerance) const {
    std::vector<std::vector<SheetCell>> rows;
    for (const auto& row : means.rows) {
      if (row[0].text == std::string(1, SeriesLetter(series)) && row[1].text == tolerance) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  // Runs the series' table and compares its sample side, row by row, with the rows.
  void Compare(const Sheet& means, Series series, const std::string& tolerance,
               std::size_t table_rows, int first_sample_col, int cell_width) {
    const SeriesEntry& entry = SeriesOf(series);
    const auto rows = MeansOf(means, series, tolerance);
    ASSERT_FALSE(rows.empty()) << SeriesLetter(series) << tolerance;
    const std::size_t pages = (table_rows + kRowsPerPage - 1) / kRowsPerPage;
    const std::size_t first_page = t.terminal.screens_at_read.size();
    for (std::size_t p = 0; p < pages; ++p) t.terminal.Type(key::kEsc);
    ShowTable(app, series);
    ASSERT_EQ(t.terminal.screens_at_read.size(), first_page + pages);

    const bool with_count = entry.limit == SessionLimit::kHalfPlans;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const ScreenCells& page = t.terminal.screens_at_read[first_page + k / kRowsPerPage];
      const int row = kFirstDataRow + static_cast<int>(k % kRowsPerPage);
      auto cell = [&](std::size_t j) {
        return std::string(Trimmed(testing::TextAt(
            page, row, first_sample_col + static_cast<int>(j) * cell_width, cell_width)));
      };
      std::size_t j = 0;
      for (const Field& field : entry.fields) {
        const auto column = std::find(means.header.begin(), means.header.end(), field.name);
        const SheetCell& value = rows[k][column - means.header.begin()];
        EXPECT_EQ(cell(j), Shown(value))
            << SeriesLetter(series) << tolerance << " session " << k + 1 << " " << field.name;
        ++j;
      }
      if (with_count) {
        EXPECT_EQ(cell(j), Shown(rows[k][4])) << SeriesLetter(series) << " session " << k + 1;
      }
    }
  }

  // Every series but E: the table of the sample beside no individual.
  void CompareUntoleratedSeries(const Sheet& means) {
    for (const SeriesEntry& entry : kSeriesCatalogue) {
      if (entry.split_by_tolerance) continue;
      // Sample only: the plan column first in series A to F, then the means and the count.
      const bool plan = entry.limit == SessionLimit::kHalfPlans;
      const int n = static_cast<int>(entry.fields.size()) + (plan ? 2 : 0);
      const int width = static_cast<int>(std::lround(37.0 / n));
      Compare(means, entry.series, "", app.selection.Totals(entry.series).size(),
              3 + (plan ? width : 0), width);
    }
  }

  testing::TestApp t;
  App& app = t.app;
};

TEST_F(MeansTest, EachSeriesMeansAreThoseOfItsTable) {
  const std::vector<Sheet> sheets = BuildExportSheets(app.data);
  BuildSample(app.selection, app.data);
  ASSERT_EQ(app.selection.sample_count, app.data.count());
  CompareUntoleratedSeries(sheets.back());
}

// Students born since 2000 are in the sample of the start criteria, as in the sheet.
TEST_F(MeansTest, StudentsBornSince2000AreInTheStartSampleAsInTheSheet) {
  for (std::size_t i = 0; i < app.data.count(); i += 3) {
    app.data.students[i].birth_year = static_cast<std::uint8_t>(100 + i);
  }
  const std::vector<Sheet> sheets = BuildExportSheets(app.data);
  app.selection = Selection{};
  app.selection.sample_switch = true;
  BuildSample(app.selection, app.data);
  ASSERT_EQ(app.selection.sample_count, app.data.count());
  CompareUntoleratedSeries(sheets.back());
}

// --export --sample --sex=F --born=...: the means of the sample the criteria and the
// filter build, as its tables show them, and Élèves says who is in it.
TEST_F(MeansTest, ASampleMeansAreThoseOfItsTables) {
  Selection sample = SampleOfEveryone();
  sample.sex = 'F';
  sample.year = {75, 85};
  sample.filter = 3;
  const std::vector<Sheet> sheets = BuildExportSheets(app.data, &sample);
  app.selection = sample;
  BuildSample(app.selection, app.data);
  ASSERT_GT(app.selection.sample_count, 0u);
  ASSERT_LT(app.selection.sample_count, app.data.count());
  CompareUntoleratedSeries(sheets.back());

  const Sheet& students = sheets.front();
  ASSERT_EQ(students.header.back(), "Échantillon");
  unsigned in_sample = 0;
  for (std::size_t i = 0; i < app.data.count(); ++i) {
    const Student& s = app.data.students[i];
    const bool expected =
        s.sex == 'F' && s.birth_year >= 75 && s.birth_year <= 85 && TestsDone(s) >= 3;
    EXPECT_EQ(students.rows[i].back().text, expected ? "OUI" : "NON") << i;
    in_sample += expected;
  }
  EXPECT_EQ(in_sample, app.selection.sample_count);
  // Without a sample, no such column.
  EXPECT_NE(BuildExportSheets(app.data).front().header.back(), "Échantillon");
}

// Series E beside a chosen individual means only the students of his tolerance: the two
// blocks of the sheet are what the table shows beside a student of each.
TEST_F(MeansTest, SeriesEMeansOfEachTolerance) {
  const std::vector<Sheet> sheets = BuildExportSheets(app.data);
  const Sheet& means = sheets.back();
  for (const bool tolerance : {true, false}) {
    std::size_t chosen = 0;
    while (chosen < app.data.count() &&
           (app.data.students[chosen].spelling_tolerance != tolerance ||
            app.data.students[chosen].results_e.empty())) {
      ++chosen;
    }
    ASSERT_LT(chosen, app.data.count()) << "the demo disks have no such student";
    app.selection.chosen_individual = chosen;
    BuildSample(app.selection, app.data);
    // Side by side, 6 columns of 74 / 6: the sample's from column 42.
    const std::size_t rows = std::max(app.selection.Totals(Series::kE).size(),
                                      app.data.students[chosen].results_e.size());
    Compare(means, Series::kE, tolerance ? "OUI" : "NON", rows, 42, 12);
  }
}

}  // namespace
}  // namespace taviro
