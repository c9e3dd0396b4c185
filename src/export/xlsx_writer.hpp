// The export as one workbook (.xlsx): a sheet per table, numbers as numbers with the
// decimals the screens show, texts as texts (never formulas), the header row frozen and
// filtered, columns as wide as their texts; then the sheet of charts, line charts that
// draw cells of the sheets; its title, author and date in the document's properties.
// Each row goes to the library's temporary file of its sheet as it is made (its
// constant-memory mode, where texts stand in their cells): the memory stays that of a
// row, however many students.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/sheet.hpp"

namespace taviro {

// Writes the workbook to the path, the sheets' rows kept meanwhile in files of the
// scratch folder that the library removes as soon as it has opened them (the workbook's
// own folder, so that they take room where the workbook will, and never memory where the
// system's temporary folder is in memory): the French reason when it could not be
// written whole.
std::optional<std::string> WriteWorkbook(const StreamedBook& book, const std::string& path,
                                         const std::string& scratch_folder);

// The width of a column that shows these texts: their longest, in characters, and a margin.
double ColumnWidthFor(std::size_t longest_text);
// Characters of a UTF-8 text.
std::size_t Utf8Length(const std::string& text);

}  // namespace taviro
