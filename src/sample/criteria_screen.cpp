#include "sample/criteria_screen.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the criteria screen.
void EditCriteria(App&) {}
void EditCriterion(App&, int) {}
std::string EditRange(App&, Range&, int, int, int) { return {}; }
int PickName(App&) { return 0; }

}  // namespace taviro
