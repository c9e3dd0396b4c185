// Fuzzes the CSV writer with tables of any texts and numbers. Asked for, the byte-order
// mark opens the same text. Read back with a small RFC 4180 reader, every cell is in its
// place: a number as its shown text, a text as itself or, when it starts with "=", "+",
// "-", "@", a tab or a carriage return, as an apostrophe followed by itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/csv_writer.hpp"
#include "fuzz_check.hpp"

namespace {

using Records = std::vector<std::vector<std::string>>;

// The input, taken from the front.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t Next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string Text() {
    std::string text;
    for (std::size_t n = Next() % 24; n > 0 && size > 0; --n)
      text.push_back(static_cast<char>(Next()));
    return text;
  }
};

// The number as the export shows it, worked out here on its own.
std::string Shown(const taviro::MaskedNumber& number, char mark) {
  const long long magnitude = number.units < 0 ? -number.units : number.units;
  std::string digits = std::to_string(magnitude);
  if (number.decimals > 0) {
    const std::size_t width = static_cast<std::size_t>(number.decimals) + 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(number.decimals), 1, mark);
  }
  return (number.units < 0 ? "-" : "") + digits;
}

// RFC 4180: fields apart by the separator, records ended by CR LF, a field in quotes
// when it starts with one, a quote in it doubled. None when the text is not so made.
std::optional<Records> ReadCsv(const std::string& text, char separator) {
  Records records;
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> record;
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
          if (at >= text.size()) return std::nullopt;
          if (text[at] != '"') {
            field.push_back(text[at]);
          } else if (at + 1 < text.size() && text[at + 1] == '"') {
            field.push_back('"');
            ++at;
          } else {
            ++at;
            break;
          }
        }
      } else {
        while (at < text.size() && text[at] != separator && text[at] != '\r' && text[at] != '\n' &&
               text[at] != '"') {
          field.push_back(text[at++]);
        }
      }
      record.push_back(field);
      if (at < text.size() && text[at] == separator) {
        ++at;
        continue;
      }
      if (text.compare(at, 2, "\r\n") != 0) return std::nullopt;
      at += 2;
      break;
    }
    records.push_back(record);
  }
  return records;
}

// A text as it reads back.
std::string ShownText(const std::string& text) {
  const bool formula_like = !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' ||
                                              text[0] == '@' || text[0] == '\t' || text[0] == '\r');
  return formula_like ? "'" + text : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  Bytes in{data, size};
  const char separators[] = {',', ';', '\t'};
  const char separator = separators[in.Next() % 3];
  const char mark = separator == ',' ? '.' : ',';
  const std::size_t columns = 1 + in.Next() % 6;

  Sheet sheet;
  Records expected;
  expected.emplace_back();
  for (std::size_t c = 0; c < columns; ++c) {
    sheet.header.push_back(in.Text());
    expected.back().push_back(ShownText(sheet.header.back()));
  }
  while (in.size > 0) {
    std::vector<SheetCell> row;
    std::vector<std::string> shown;
    for (std::size_t c = 0; c < columns; ++c) {
      const std::uint8_t kind = in.Next() % 3;
      if (kind == 0) {
        row.push_back(SheetCell::Text(in.Text()));
        shown.push_back(ShownText(row.back().text));
      } else if (kind == 1) {
        std::uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) bits = bits << 8 | in.Next();
        // The numbers of the tables: whole numbers and means with up to three decimals.
        const MaskedNumber number{static_cast<std::int32_t>(bits), in.Next() % 4};
        row.push_back(SheetCell::Number(number));
        shown.push_back(Shown(number, mark));
      } else {
        row.emplace_back();
        shown.emplace_back();
      }
    }
    sheet.rows.push_back(row);
    expected.push_back(shown);
  }

  const std::string text = CsvText(sheet, separator, false);
  Check(CsvText(sheet, separator, true) == std::string(kUtf8ByteOrderMark) + text,
        "asked for, the byte-order mark opens the same text");
  const std::optional<Records> read = ReadCsv(text, separator);
  Check(read.has_value(), "the text is RFC 4180 CSV");
  Check(read->size() == expected.size(), "one record for the header and one a row");
  for (std::size_t r = 0; r < expected.size(); ++r) {
    Check((*read)[r] == expected[r], "each cell reads back as its value, in its place");
  }
  return 0;
}
