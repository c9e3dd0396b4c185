// The " Critères " command: the selection criteria screen.
#pragma once

#include "sample/selection.hpp"

namespace taviro {

struct App;

void EditCriteria(App& app);
void EditCriterion(App& app, int code);
// Edits an interval; returns the value text shown beside the item.
std::string EditRange(App& app, Range& range, int base_row, int lowest, int highest);
// Roster name table entry number (1-based), or 0.
int PickName(App& app);

}  // namespace taviro
