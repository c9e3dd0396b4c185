// The export as CSV (RFC 4180, UTF-8): one file per table, beside the file named.
#pragma once

#include <string>

#include "export/sheet.hpp"

namespace taviro {

// The file of a table: "classe.csv" and the students' table give "classe-eleves.csv".
std::string CsvFileName(const std::string& file, const Sheet& sheet);
// The table's text: the header, then the rows, each line ended by CR LF. A comma
// separator keeps the decimal point; any other takes the decimal comma of French
// spreadsheets.
std::string CsvText(const Sheet& sheet, char separator);

}  // namespace taviro
