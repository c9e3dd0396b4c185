#include "shell/automatic_run.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the automatic run.
void ChooseTables(App&) {}
void ChooseHistograms(App&) {}
void AutomaticRun(App&) {}

}  // namespace taviro
