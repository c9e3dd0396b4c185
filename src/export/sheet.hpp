// A table of the export: a sheet of the workbook, or one CSV file. Its texts are UTF-8
// and its numbers keep the decimals they are shown with. The export writes each row as it
// is made (SheetSource), so that the tables never stand whole in memory beside the
// students they come from; a Sheet keeps every row, for a table small enough or to be
// looked at whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "textui/format.hpp"

namespace taviro {

struct SheetCell {
  enum class Kind { kEmpty, kText, kNumber };
  Kind kind = Kind::kEmpty;
  std::string text;     // kText, UTF-8
  MaskedNumber number;  // kNumber

  static SheetCell Text(std::string utf8) { return {Kind::kText, std::move(utf8), {}}; }
  static SheetCell Number(MaskedNumber value) { return {Kind::kNumber, {}, value}; }
  static SheetCell Whole(long long value) { return Number({value, 0}); }
};

struct Sheet {
  std::string name;         // the workbook's sheet name, UTF-8
  std::string file_suffix;  // what the CSV file's name takes before ".csv"
  std::vector<std::string> header;
  std::vector<std::vector<SheetCell>> rows;  // each as long as the header
};

// Takes the rows of a table one at a time, in order; a row lasts only for the call.
using RowSink = std::function<void(const std::vector<SheetCell>& row)>;

// A table whose rows are made as they are written: `rows` makes every row in order and
// hands each to the sink, keeping none. It reads what it was made from (the students)
// each time it is called: that must outlive it.
struct SheetSource {
  std::string name;
  std::string file_suffix;
  std::vector<std::string> header;
  std::function<void(const RowSink& take)> rows;  // each as long as the header
};

// Rows of one column of a sheet, counted as Sheet::rows (0: the row under the header).
struct SheetRange {
  std::size_t column = 0;
  std::size_t first_row = 0;
  std::size_t rows = 0;
};

// A line chart of the workbook over cells of one of its sheets: a line a range of
// values, all along the same categories.
struct SheetChart {
  std::string title;           // UTF-8
  std::string category_title;  // the horizontal axis, UTF-8
  SheetRange categories;
  struct Line {
    std::string name;  // its legend, UTF-8
    SheetRange values;
  };
  std::vector<Line> lines;  // none: nothing to draw, the chart says so in a cell
};

// What the workbook holds: the sheets, then a sheet of charts over one of them. The CSV
// files take the sheets only. Its tables are Sheets or SheetSources.
template <class Table>
struct Book {
  std::vector<Table> sheets;
  std::string charts_sheet;    // the name of the sheet of charts
  std::string charted;         // the name of the sheet whose cells they draw
  std::string charts_heading;  // the first cell of the sheet of charts: whose means (UTF-8)
  std::vector<SheetChart> charts;
  unsigned sample_count = 0;  // the students of the sample Moyennes is of
};
// Every row kept.
using ExportBook = Book<Sheet>;
// Every row made as it is written: what the export writes.
using StreamedBook = Book<SheetSource>;

}  // namespace taviro
