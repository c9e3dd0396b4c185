// The result tables of the seven series.
#pragma once

namespace taviro {

struct App;

void ShowTableT(App& app);
void ShowTableA(App& app);
void ShowTableB(App& app);
void ShowTableC(App& app);
void ShowTableD(App& app);
void ShowTableE(App& app);
void ShowTableF(App& app);

}  // namespace taviro
