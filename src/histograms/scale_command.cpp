#include "histograms/scale_command.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the scale command.
void ScaleCommand(App&) {}
void ScaleDialog(App&, int) {}

}  // namespace taviro
