#include "sample/sample.hpp"

namespace taviro {

// Stub: replaced by sample building.
bool MatchesCriteria(const Selection&, const Student&) { return false; }
void AddToSample(Selection&, const Student&, const Student*) {}
void BuildSample(Selection& selection, const StudentData&) { selection.sample_count = 0; }
void FindIndividual(Selection& selection, const StudentData&) {
  selection.chosen_individual.reset();
}
void FreeTotals(Selection& selection, Series series) { selection.totals[Slot(series)].clear(); }

}  // namespace taviro
