// The automatic run and its two choice commands.
#pragma once

namespace taviro {

struct App;

void ChooseTables(App& app);
void ChooseHistograms(App& app);
void AutomaticRun(App& app);

}  // namespace taviro
