#include "sample/filter_commands.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the filter commands.
void ChangeFilter(App&) {}
void RemoveFilter(App& app) { app.selection.filter = kNoFilter; }

}  // namespace taviro
