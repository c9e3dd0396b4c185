// The " Critères " command: the selection criteria screen.
#pragma once

#include <string>

#include "sample/sample_context.hpp"
#include "sample/selection.hpp"

namespace taviro {

// Edits the criteria until Esc. Whoever runs it chooses again afterwards (Reselect),
// changed or not.
void EditCriteria(const SampleContext& context);
void EditCriterion(const SampleContext& context, int code);
// Edits an interval; returns the value text shown beside the item.
std::string EditRange(const SampleContext& context, Range& range, int base_row, int lowest,
                      int highest);
// Roster name table entry number (1-based), or 0.
int PickName(const SampleContext& context);

}  // namespace taviro
