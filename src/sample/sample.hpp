// Sample building: criteria, the advancement filter window and the session totals.
#pragma once

// A pure model: the students and the selection, nothing of the screen.
#include "data/student.hpp"
#include "sample/selection.hpp"

namespace taviro {

bool MatchesCriteria(const Selection& selection, const Student& student);
// Admits the student when the filter lets him in and adds his sessions to the totals.
void AddToSample(Selection& selection, const Student& student, const Student* individual);
// Empties the sample and rebuilds it from the student list.
void BuildSample(Selection& selection, const StudentData& data);
// The first student whose name equals the chosen name, or none.
void FindIndividual(Selection& selection, const StudentData& data);
void FreeTotals(Selection& selection, Series series);

}  // namespace taviro
