// Start-up: the screen, the banner, the menu tree, the printer settings, the start-up
// state and the main window.
#pragma once

namespace taviro {

struct App;
struct Ui;

// Fills the colour table from the colour set, or the monochrome set on a monochrome
// terminal.
void SetColourTable(Ui& ui);

// Colour table, banner and one second's wait.
void ShowStartUpScreen(App& app);
// Menus, printer settings (IMP.DAT), start-up state and the main window.
void BuildMenusAndState(App& app);

}  // namespace taviro
