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

std::string TextField(const std::string& text, char separator) {
  return Quoted(NeutralisedText(text), separator);
}

}  // namespace

std::string NeutralisedText(const std::string& text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos) {
    return text;
  }
  return "'" + text;
}

std::string CsvFileName(const std::string& file, const Sheet& sheet) {
  const std::size_t extension = file.size() - 4;  // ".csv", in whatever case
  return file.substr(0, extension) + "-" + sheet.file_suffix + file.substr(extension);
}

std::string CsvText(const Sheet& sheet, char separator, bool byte_order_mark) {
  const char decimal_mark = separator == ',' ? '.' : ',';
  std::string text(byte_order_mark ? kUtf8ByteOrderMark : "");
  auto line = [&](const auto& cells, auto field_of) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += separator;
      text += field_of(cells[i]);
    }
    text += "\r\n";
  };
  line(sheet.header, [&](const std::string& title) { return TextField(title, separator); });
  for (const std::vector<SheetCell>& row : sheet.rows) {
    line(row, [&](const SheetCell& cell) -> std::string {
      switch (cell.kind) {
        case SheetCell::Kind::kText:
          return TextField(cell.text, separator);
        case SheetCell::Kind::kNumber:
          return Quoted(NumberText(cell.number, decimal_mark), separator);
        case SheetCell::Kind::kEmpty:
          break;
      }
      return "";
    });
  }
  return text;
}

}  // namespace taviro
