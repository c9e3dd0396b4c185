// Options > Filtre > Changer and Enlever.
#pragma once

#include "criteria/sample_context.hpp"

namespace taviro {

void ChangeFilter(const SampleContext& context);
void RemoveFilter(const SampleContext& context);

}  // namespace taviro
