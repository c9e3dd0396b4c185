// The automatic run and its two choice commands.
#pragma once

namespace taviro {

struct App;

void ChooseTables(App& app);
void ChooseHistograms(App& app);
void AutomaticRun(App& app);

// During the automatic run: reads the keys typed ahead and remembers an Esc among them
// in the printer state. True once the run has been asked to stop; the pager then
// prints no further page and the run ends after the current one.
bool AutomaticStopRequested(App& app);

}  // namespace taviro
