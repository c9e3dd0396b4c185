// What the benchmarks share: a program with no terminal and no waiting, its disks loaded
// as the " Fichiers " command loads named disks, and the CPU time of a piece of work.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/colours.hpp"
#include "platform/documents/program_folder.hpp"
#include "platform/files/disk.hpp"
#include "platform/terminal/null_terminal.hpp"
#include "platform/terminal/unattended_clock.hpp"
#include "report/printer_port.hpp"
#include "shell/app.hpp"
#include "shell/automatic_run.hpp"
#include "shell/main_loop.hpp"
#include "shell/start_up.hpp"

namespace taviro::bench {

// The run's terminal with no screen, which answers Enter to every key read (the run's
// confirmation) and counts the screens presented.
class NullTerminal : public taviro::NullTerminal {
 public:
  void Present(const ScreenCells&) override { ++presents; }
  KeyCode ReadKey() override { return key::kEnter; }
  long presents = 0;
};

// Waits for nothing; the time is the real time, so that the run's progress shows at
// its real pace.
using NullClock = UnattendedClock;

// Takes every page and prints it nowhere: the pages built on the virtual screen alone.
class NullPrinter : public PrinterPort {
 public:
  PrintResult Print(const PrintedPage& page, PrinterWait&) override {
    ++pages;
    return {true, true, 1, page.setup.has_value(), true, {}};
  }
  void ClearError() override {}
  long pages = 0;
};

// Counts the pages on their way to another port.
class CountingPrinter : public PrinterPort {
 public:
  explicit CountingPrinter(PrinterPort& out) : out_(out) {}
  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override {
    ++pages;
    return out_.Print(page, wait);
  }
  void ClearError() override { out_.ClearError(); }
  void NameReport(Naming naming, const std::string& name) override {
    out_.NameReport(naming, name);
  }
  std::string EndReport(PrinterWait& wait) override { return out_.EndReport(wait); }
  PartStart BeginPart(const PartInfo& part, PrinterWait& wait) override {
    return out_.BeginPart(part, wait);
  }
  long pages = 0;

 private:
  PrinterPort& out_;
};

struct BenchApp {
  explicit BenchApp(PrinterPort& port)
      : app(terminal, clock, port, Paths{"/nonexistent/", "/bin/sh", "/nonexistent/IMP.DAT"}) {
    SetColourTable(app.ui);
    BuildMenusAndState(app);
  }
  NullTerminal terminal;
  NullClock clock;
  App app;
};

// The demo disks of the build, as folders.
inline const std::vector<std::string> kDemoDisks = {std::string(TAVIRO_DEMO_DIR) + "/disk1/",
                                                    std::string(TAVIRO_DEMO_DIR) + "/disk2/"};

// Loads the folders as the " Fichiers " command loads the disks named on the command line.
inline void LoadFolders(App& app, const std::vector<std::string>& folders) {
  app.disks.clear();
  for (const std::string& folder : folders) {
    app.disks.push_back(std::make_unique<FolderDisk>(folder, folder));
  }
  app.ui.frame = kMenuFrame;
  Dispatch(app, 1);
}

// Every report for every student: the seven tables, the card and the ten charts.
inline void ChooseEverything(App& app) {
  for (std::size_t i = 1; i < app.automatic.tables.size(); ++i) app.automatic.tables[i] = true;
  for (std::size_t m = 1; m < app.automatic.histograms.size(); ++m) {
    app.automatic.histograms[m] = true;
  }
  CountChoices(app.automatic);
  app.ui.frame = kMenuFrame;
}

// The choices of the growth benchmarks: each student's card, series T table and first chart.
inline void ChooseCardTableChart(App& app) {
  app.automatic.tables[TableChoiceOf(Series::kT)] = true;
  app.automatic.tables[TableChoiceOf(std::nullopt)] = true;
  app.automatic.histograms[1] = true;
  CountChoices(app.automatic);
  app.ui.frame = kMenuFrame;
}

// This benchmark's own program with the arguments after it, its output this one's: its
// exit status, 1 when it could not be run or was ended by a signal.
inline int RunSelf(const std::vector<std::string>& args) {
  std::vector<std::string> words = {ProgramPath()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

inline double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The peak memory of the program this process runs: the high-water mark of its memory
// since its exec (VmHWM). getrusage's maximum is carried over exec from the process that
// spawned it, which for a run in a process of its own is the benchmark that started it.
inline double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace taviro::bench
