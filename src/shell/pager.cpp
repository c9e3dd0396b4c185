#include "shell/pager.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the pager.
void Pager(App& app) { app.ui.screen.Clear(); }
bool PagePrint(App&) { return true; }

}  // namespace taviro
