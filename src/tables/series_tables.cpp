#include "tables/tables.hpp"

#include "app.hpp"

namespace taviro {

// Stub: replaced by the series tables.
void ShowTableT(App&) {}
void ShowTableA(App&) {}
void ShowTableB(App&) {}
void ShowTableC(App&) {}
void ShowTableD(App&) {}
void ShowTableE(App&) {}
void ShowTableF(App&) {}

}  // namespace taviro
