// The " Critères " command: the selection criteria screen.
#pragma once

#include <string>

#include "criteria/criteria_context.hpp"
#include "models/selection.hpp"

namespace taviro {

// Edits the criteria until Esc. Whoever runs it chooses again afterwards (Reselect),
// changed or not.
void EditCriteria(const CriteriaContext& context);
void EditCriterion(const CriteriaContext& context, int code);
// An interval criterion as the user types and sees it: the stored bounds plus `offset`
// (the years of birth are stored minus 1900), from `lowest` to `highest`, in a field of
// `digits` characters.
struct IntervalCriterion {
  int base_row;
  int lowest;
  int highest;
  int offset;
  int digits;
};
// Edits an interval; returns the value text shown beside the item.
std::string EditRange(const CriteriaContext& context, Range& range,
                      const IntervalCriterion& criterion);
// Roster name table entry number (1-based), or 0.
int PickName(const CriteriaContext& context);

}  // namespace taviro
