#include "textui/pick.hpp"

#include "textui/ui.hpp"

namespace taviro {

// Stub: replaced by the pick window.
PickResult Pick(Ui&, const PickRequest&, int current) { return {true, false, current}; }

}  // namespace taviro
