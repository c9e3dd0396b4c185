// The export as CSV (RFC 4180, UTF-8): one file per table, beside the file named. Each
// file opens with the UTF-8 byte-order mark unless asked not to, so that spreadsheets
// read its accents; a text a spreadsheet would take for a formula is written after an
// apostrophe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/sheet.hpp"

namespace taviro {

// The file of a table by its file suffix: "classe.csv" and the students' table ("eleves")
// give "classe-eleves.csv".
std::string CsvFileName(const std::string& file, std::string_view suffix);
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The line of a table's header, or of one of its rows, ended by CR LF and added to
// `text`; every text neutralised (one that a spreadsheet would take for a formula, an
// apostrophe before it; a negative number stays a number). A comma separator keeps the decimal
// point; any other takes the decimal comma of French spreadsheets.
void AppendCsvHeader(std::string& text, const std::vector<std::string>& header, char separator);
void AppendCsvRow(std::string& text, const std::vector<SheetCell>& row, char separator);

// The table's text: the byte-order mark when asked, the header, then the rows.
std::string CsvText(const Sheet& sheet, char separator, bool byte_order_mark);

}  // namespace taviro
