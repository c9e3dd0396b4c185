// The histogram commands of the seven series.
#pragma once

namespace taviro {

struct App;

void ChartSeriesT(App& app);  // measures 1 and 2
void ChartSeriesA(App& app);  // measures 3 and 4
void ChartSeriesB(App& app);  // measure 5
void ChartSeriesC(App& app);  // measures 6 and 7
void ChartSeriesD(App& app);  // measure 8
void ChartSeriesE(App& app);  // measure 9
void ChartSeriesF(App& app);  // measure 10

}  // namespace taviro
