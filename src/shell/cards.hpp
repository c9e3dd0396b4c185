// The sample description and the student card.
#pragma once

namespace taviro {

struct App;

void SampleDescription(App& app);
void StudentCard(App& app);

}  // namespace taviro
