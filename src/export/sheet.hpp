// A table of the export: a sheet of the workbook, or one CSV file. Its texts are UTF-8
// and its numbers keep the decimals they are shown with.
#pragma once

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

}  // namespace taviro
