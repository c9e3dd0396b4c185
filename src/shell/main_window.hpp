// The main window, which the tables and histograms take off the screen.
#pragma once

namespace taviro {

struct App;

// Takes the main window off the screen when it is on it; the window stays in existence.
void TakeOffMainWindow(App& app);
// Puts the main window (back) on the screen with its interior cleared.
void ShowMainWindow(App& app);

}  // namespace taviro
