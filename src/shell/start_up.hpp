// Start-up: the screen, the banner, the menu tree, the printer settings, the start-up
// state and the main window.
#pragma once

namespace taviro {

struct App;

// Colour table, banner and one second's wait.
void ShowStartUpScreen(App& app);
// Menus, printer settings (IMP.DAT), start-up state and the main window.
void BuildMenusAndState(App& app);

}  // namespace taviro
