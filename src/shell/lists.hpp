// Liste > Totalité and Liste > Sélection.
#pragma once

namespace taviro {

struct App;

void ListAllNames(App& app);
void ListSampleNames(App& app);

}  // namespace taviro
