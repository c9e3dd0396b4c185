// The screen painter's own time, on the screens of the fixed terminal session: a whole
// screen drawn on a terminal the painter knows nothing of, and the series A table drawn
// over the menu it comes from (and that menu again over the table, so that each round
// starts from the same terminal).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/terminal/screen_painter.hpp"
#include "support/terminal_session.hpp"

namespace taviro {
namespace {

const std::string kDemoDisk = std::string(TAVIRO_DEMO_DIR) + "/disk1/";

// The session's screens: [n] is the screen after step n.
const std::vector<ScreenCells>& SessionScreens() {
  static const std::vector<ScreenCells> screens =
      testing::ProgramScreens(testing::FixedSession(), kDemoDisk, false);
  return screens;
}

// Step 17 shows the series A table; step 16 is the menu before it.
constexpr std::size_t kTable = 17;

void BM_WholeScreen(benchmark::State& state) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  const ScreenCells& table = SessionScreens().at(kTable);
  std::size_t bytes = 0;
  for (auto _ : state) {
    painter.Forget();
    bytes = painter.Update(table).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_TablePage(benchmark::State& state) {
  ScreenPainter painter(AnsiCodes(), ColourMode::kSixteen);
  const ScreenCells& menu = SessionScreens().at(kTable - 1);
  const ScreenCells& table = SessionScreens().at(kTable);
  painter.Update(menu);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = painter.Update(table).size();
    benchmark::DoNotOptimize(painter.Update(menu));
  }
  state.SetItemsProcessed(2 * static_cast<std::int64_t>(state.iterations()));
  state.counters["table_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_WholeScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TablePage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace taviro

BENCHMARK_MAIN();
