// The automatic run and its two choice commands.
#pragma once

#include "models/student.hpp"

namespace taviro {

struct App;

void ChooseTables(App& app);
void ChooseHistograms(App& app);
void AutomaticRun(App& app);

// The tables and histograms chosen for the run of one series, for the current student.
void RunSeriesReports(App& app, Series series);

}  // namespace taviro
