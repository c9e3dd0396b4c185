// How the costs grow with the students: the loading of generated disks (40 students each),
// the sample building over all of them, and the automatic run (each student's card, his
// series T table and his first chart) into a raw file, at 40, 400 and 4,000 students,
// each in a process of its own so that its peak memory is its own. Run by hand:
//   build/bench/growth_bench [students...]
// Prints, for each count, the CPU time per student of each, and the peak memory and the
// memory per student above the start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_app.hpp"
#include "generated_disks.hpp"
#include "models/sample.hpp"
#include "shell/automatic_run.hpp"
#include "shell/printer_setup.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace taviro;
using namespace taviro::bench;

double KilobytesPeak() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// One count, in this process: prints one line.
int Measure(int students) {
  const double start_kb = KilobytesPeak();
  testing::TempDir dir;
  const std::vector<std::string> folders = WriteGeneratedDisks(dir, students);

  Destination destination;
  destination.target = dir.File("LPT1");
  Printer file = MakePrinter(destination);
  CountingPrinter printer(*file.port);
  BenchApp bench(printer);
  App& app = bench.app;
  app.selection.sample_switch = true;
  app.selection.individual_switch = true;

  double cpu = CpuSeconds();
  LoadFolders(app, folders);
  const double load = CpuSeconds() - cpu;
  if (static_cast<int>(app.data.count()) != students) {
    std::fprintf(stderr, "%zu students loaded of %d\n", app.data.count(), students);
    return 1;
  }

  const int builds = std::max(1, 40000 / students);
  cpu = CpuSeconds();
  for (int i = 0; i < builds; ++i) BuildSample(app.selection, app.data);
  const double sample = (CpuSeconds() - cpu) / builds;

  ChooseCardTableChart(app);
  cpu = CpuSeconds();
  AutomaticRun(app);
  const double run = CpuSeconds() - cpu;

  const double peak_kb = KilobytesPeak();
  const double n = students;
  std::printf("%8d %11.2f %11.3f %11.2f %8ld %9.1f %9.1f\n", students, load * 1e6 / n,
              sample * 1e6 / n, run * 1e6 / n, printer.pages, peak_kb / 1024.0,
              (peak_kb - start_kb) / n);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--only") return Measure(std::atoi(argv[2]));
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {40, 400, 4000};

  std::printf("%8s %11s %11s %11s %8s %9s %9s\n", "students", "load us/st", "sample us/st",
              "run us/st", "pages", "peak MB", "kB/st");
  std::fflush(stdout);
  for (const int count : counts) {
    if (RunSelf({"--only", std::to_string(count)}) != 0) return 1;
  }
  return 0;
}
