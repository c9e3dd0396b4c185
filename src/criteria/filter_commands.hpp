// Options > Filtre > Changer and Enlever.
#pragma once

#include "criteria/criteria_context.hpp"

namespace taviro {

void ChangeFilter(const CriteriaContext& context);
void RemoveFilter(const CriteriaContext& context);

}  // namespace taviro
