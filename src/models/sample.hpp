// Sample building: the students the criteria (models/criteria) and the advancement
// filter admit, and their session totals.
#pragma once

// A pure model: the students and the selection, nothing of the screen.
#include "models/selection.hpp"
#include "models/student.hpp"

namespace taviro {

// Admits the student when the filter lets him in and adds his sessions to the totals.
void AddToSample(Selection& selection, const Student& student, const Student* individual);
// Empties the sample and rebuilds it from the student list.
void BuildSample(Selection& selection, const StudentData& data);
// The first student whose name equals the chosen name, or none.
void FindIndividual(Selection& selection, const StudentData& data);
void FreeTotals(Selection& selection, Series series);
// The chosen individual, or nullptr.
const Student* ChosenIndividual(const Selection& selection, const StudentData& data);

// After the students or the criteria changed: no chosen individual and an empty sample,
// then, with students loaded, the individual looked up again by name and the sample
// rebuilt, each when its switch is on.
void Reselect(Selection& selection, const StudentData& data);

// The automatic run makes each student in turn the chosen individual, beside the
// series E means of the students of his own spelling tolerance; at its end the chosen
// individual and the series E totals are those of the selection again.
void BeginRun(Selection& selection);
void MakeRunIndividual(Selection& selection, const StudentData& data, std::size_t k);
void EndRun(Selection& selection, const StudentData& data);

}  // namespace taviro
