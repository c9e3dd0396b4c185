// Every report page ends with the pager: it holds the page on the screen, prints it on
// Enter (at once in automatic mode) and clears the current window.
#pragma once

namespace taviro {

struct App;

void Pager(App& app);
// Sends the screen to the printer; false (after the error window) when it failed.
bool PagePrint(App& app);

}  // namespace taviro
