#include "shell/cards.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the description and the card.
void SampleDescription(App&) {}
void StudentCard(App&) {}

}  // namespace taviro
