// Options > Filtre > Changer and Enlever.
#pragma once

namespace taviro {

struct App;

void ChangeFilter(App& app);
void RemoveFilter(App& app);

}  // namespace taviro
