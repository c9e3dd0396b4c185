// Reads a workbook (.xlsx) back for the tests: unzip gives the parts, and a small scan of
// their XML gives each sheet's cells, frozen rows, filter and column widths.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace taviro::testing {

struct ReadCell {
  bool number = false;  // a numeric cell; otherwise a text (shared or in its cell)
  std::string text;     // the text, or the number as the file writes it
  double value = 0;

  bool operator==(const ReadCell&) const = default;
};

struct ReadSheet {
  std::string name;
  std::vector<std::vector<std::optional<ReadCell>>> rows;  // row 1 first; none: no cell
  int frozen_rows = 0;
  std::string autofilter;      // the range of its autoFilter ("A1:F12"), empty without
  std::vector<double> widths;  // of the columns from A, 0 where none is set
  // The number format of each numeric cell's style, by "A1" reference.
  std::map<std::string, std::string> number_formats;
};

// The sheets in the workbook's order; empty when the file cannot be read.
std::vector<ReadSheet> ReadWorkbook(const std::string& path);
// The XML of one part of the workbook ("docProps/core.xml"), empty when it has none.
std::string WorkbookPart(const std::string& path, const std::string& part);
// The parts whose names start with the prefix ("xl/charts/chart"), in the zip's order.
std::vector<std::string> WorkbookParts(const std::string& path, const std::string& prefix);

// Shorthands for expected cells.
inline ReadCell Txt(std::string text) {
  return {false, std::move(text), 0};
}
ReadCell Num(double value);

}  // namespace taviro::testing
