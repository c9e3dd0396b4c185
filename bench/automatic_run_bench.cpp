// The automatic run with every choice set over 255 students, printed into a file, on a
// terminal that shows nothing. Run by hand:
//   build/bench/automatic_run_bench [printer file]
// Prints the pages per second and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_app.hpp"
#include "models/sample.hpp"
#include "platform/processes/file_printer.hpp"
#include "report/raw_printer.hpp"
#include "shell/app.hpp"
#include "shell/automatic_run.hpp"
#include "shell/start_up.hpp"
#include "support/student_fixture.hpp"

namespace {

using namespace taviro;
using namespace taviro::bench;

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/tmp/taviro_bench_LPT1";
  std::remove(path.c_str());
  FilePrinter file(path);
  RawPrinter raw(file);
  CountingPrinter printer(raw);
  BenchApp bench(printer);
  App& app = bench.app;

  // 255 students at every stage of the course: 1 to 13 T tests, two sessions a plan.
  for (int i = 0; i < 255; ++i) {
    const std::string surname = "ELEVE" + std::to_string(1000 + i).substr(1);
    app.data.students.push_back(testing::MakeStudent(surname, 1 + i % 13, -1, i % 7));
  }
  app.selection.sample_switch = true;
  BuildSample(app.selection, app.data);
  app.automatic.tables.fill(true);
  app.automatic.histograms.fill(true);
  CountChoices(app.automatic);
  app.ui.frame = kMenuFrame;

  const auto start = std::chrono::steady_clock::now();
  AutomaticRun(app);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("students            %zu\n", app.data.count());
  std::printf("pages               %ld\n", printer.pages);
  std::printf("seconds             %.3f\n", elapsed.count());
  std::printf("pages per second    %.0f\n", static_cast<double>(printer.pages) / elapsed.count());
  std::printf("screens presented   %ld\n", bench.terminal.presents);
  std::printf("peak memory         %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::printf("printer file        %s\n", path.c_str());
  return printer.pages > 0 ? 0 : 1;
}
