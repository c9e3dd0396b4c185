// The tables of the export, from the students in load order. Their columns come from the
// catalogue of series, fields and error categories.
#pragma once

#include <vector>

#include "export/sheet.hpp"
#include "models/selection.hpp"
#include "models/student.hpp"

namespace taviro {

// Élèves, one sheet per series (T, A, B, C, D, E, F), Erreurs C, Moyennes. Moyennes holds
// the means of the sample of everyone, or, given a selection, of the sample its criteria
// and filter build (BuildSample); Élèves then says who is in it.
std::vector<Sheet> BuildExportSheets(const StudentData& data, const Selection* sample = nullptr);
// Those sheets, and the sheet "Graphiques": one line chart a series, of the means of its
// measures by session from the cells of Moyennes (series E: each measure once for each
// spelling tolerance, as Moyennes has a block for each).
ExportBook BuildExportBook(const StudentData& data, const Selection* sample = nullptr);

// The selection of a sample of everyone: every criterion at its widest, no advancement
// filter, no chosen individual.
Selection SampleOfEveryone();

}  // namespace taviro
