// The tables of the export, from the students in load order. Their columns come from the
// catalogue of series, fields and error categories.
#pragma once

#include <vector>

#include "export/sheet.hpp"
#include "models/selection.hpp"
#include "models/student.hpp"

namespace taviro {

// Élèves, one sheet per series (T, A, B, C, D, E, F), Erreurs C, Moyennes, and the sheet
// "Graphiques": one line chart a series, of the means of its measures by session from
// the cells of Moyennes (series E: each measure once for each spelling tolerance, as
// Moyennes has a block for each). Moyennes holds the means of the sample of everyone,
// or, given a selection, of the sample its criteria and filter build (BuildSample);
// Élèves then says who is in it. The rows of Moyennes are worked out now; those of the
// other sheets are made from `data`, which must outlive the book, each time they are
// written.
StreamedBook StreamExportBook(const StudentData& data, const Selection* sample = nullptr);
// The same book, every row made and kept.
ExportBook BuildExportBook(const StudentData& data, const Selection* sample = nullptr);
// Its sheets.
std::vector<Sheet> BuildExportSheets(const StudentData& data, const Selection* sample = nullptr);

// The selection of a sample of everyone: every criterion at its widest, no advancement
// filter, no chosen individual.
Selection SampleOfEveryone();

}  // namespace taviro
