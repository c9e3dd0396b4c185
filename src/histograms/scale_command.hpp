// Options > Echelles: changes the histogram scales.
#pragma once

namespace taviro {

struct App;

void ScaleCommand(App& app);
// Edits the scale of one measure (1 to 10).
void ScaleDialog(App& app, int measure);

}  // namespace taviro
