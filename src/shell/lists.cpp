#include "shell/lists.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the name lists.
void ListAllNames(App&) {}
void ListSampleNames(App&) {}

}  // namespace taviro
