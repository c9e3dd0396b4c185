#include "export/csv_writer.hpp"

namespace taviro {

namespace {

std::string NumberText(const MaskedNumber& number, char decimal_mark) {
  const long long magnitude = number.units < 0 ? -number.units : number.units;
  long long scale = 1;
  for (int i = 0; i < number.decimals; ++i) scale *= 10;
  std::string text = (number.units < 0 ? "-" : "") + std::to_string(magnitude / scale);
  if (number.decimals > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(number.decimals) - fraction.size(), '0');
    text += decimal_mark + fraction;
  }
  return text;
}

// Quoted, with its quotes doubled, when it holds the separator, a quote or a line end.
std::string Quoted(const std::string& text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The text as a cell shows it, never a formula: one that starts with "=", "+", "-",
// "@", a tab or a carriage return gets an apostrophe first. Numbers are not texts: a
// negative number stays a number.
std::string NeutralisedText(const std::string& text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos) {
    return text;
  }
  return "'" + text;
}

std::string TextField(const std::string& text, char separator) {
  return Quoted(NeutralisedText(text), separator);
}

}  // namespace

std::string CsvFileName(const std::string& file, std::string_view suffix) {
  const std::size_t extension = file.size() - 4;  // ".csv", in whatever case
  return file.substr(0, extension) + "-" + std::string(suffix) + file.substr(extension);
}

void AppendCsvHeader(std::string& text, const std::vector<std::string>& header, char separator) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (i > 0) text += separator;
    text += TextField(header[i], separator);
  }
  text += "\r\n";
}

void AppendCsvRow(std::string& text, const std::vector<SheetCell>& row, char separator) {
  const char decimal_mark = separator == ',' ? '.' : ',';
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) text += separator;
    const SheetCell& cell = row[i];
    switch (cell.kind) {
      case SheetCell::Kind::kText:
        text += TextField(cell.text, separator);
        break;
      case SheetCell::Kind::kNumber:
        text += Quoted(NumberText(cell.number, decimal_mark), separator);
        break;
      case SheetCell::Kind::kEmpty:
        break;
    }
  }
  text += "\r\n";
}

std::string CsvText(const Sheet& sheet, char separator, bool byte_order_mark) {
  std::string text(byte_order_mark ? kUtf8ByteOrderMark : "");
  AppendCsvHeader(text, sheet.header, separator);
  for (const std::vector<SheetCell>& row : sheet.rows) AppendCsvRow(text, row, separator);
  return text;
}

}  // namespace taviro
