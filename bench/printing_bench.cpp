// Printing over the demo disks: the automatic run with every report chosen, for every
// student of build/demo/disk1 and disk2, once into nothing (the pages built on the
// virtual screen alone) and once into a raw file destination set up as the program sets
// it up, in turns. Run by hand:
//   build/bench/printing_bench [rounds]
// Prints the pages of a run, the CPU time per page of each and their ratio; then, by
// running itself under strace -c, the system calls per printed page that the file adds,
// by name.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_app.hpp"
#include "report/destination.hpp"
#include "shell/automatic_run.hpp"
#include "shell/printer_setup.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace {

using namespace taviro;
using namespace taviro::bench;

// The program loaded with the demo disks, every report chosen, printing to `port`.
struct Run {
  explicit Run(PrinterPort& port) : counted(port), bench(counted) {
    App& app = bench.app;
    app.selection.sample_switch = true;
    app.selection.individual_switch = true;
    LoadFolders(app, kDemoDisks);
    ChooseEverything(app);
  }
  // CPU seconds of one automatic run.
  double Once() {
    const long before = counted.pages;
    const double start = CpuSeconds();
    AutomaticRun(bench.app);
    const double spent = CpuSeconds() - start;
    pages = counted.pages - before;
    return spent;
  }
  CountingPrinter counted;
  BenchApp bench;
  long pages = 0;
};

Printer FileDestination(const std::string& path) {
  Destination destination;
  destination.format = &DefaultPageFormat();
  destination.target = path;
  return MakePrinter(destination);
}

// The rounds of one kind alone, for strace to count.
int RunOnly(const std::string& kind, int rounds, const std::string& path) {
  NullPrinter nothing;
  Printer file = FileDestination(path);
  Run run(kind == "file" ? *file.port : static_cast<PrinterPort&>(nothing));
  for (int i = 0; i < rounds; ++i) run.Once();
  std::printf("%ld\n", run.pages);
  return 0;
}

// System call counts by name from an strace -c summary.
std::map<std::string, long> Summary(const std::string& path) {
  std::map<std::string, long> calls;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 5 || words[0] == "%" || words.back() == "total") continue;
    if (words[0].find_first_not_of("0123456789.") != std::string::npos) continue;
    calls[words.back()] = std::atol(words[3].c_str());
  }
  return calls;
}

bool Traced(const std::string& kind, int rounds, const std::string& log, const std::string& path) {
  std::vector<std::string> args = {
      "/usr/bin/strace",      "-f", "-c", "-o", log, ProgramPath(), "--only", kind,
      std::to_string(rounds), path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--only") {
    return RunOnly(argv[2], std::atoi(argv[3]), argv[4]);
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  testing::TempDir dir;
  const std::string path = dir.File("LPT1");

  NullPrinter nothing;
  Printer file = FileDestination(path);
  Run on_screen(nothing);
  Run to_file(*file.port);
  double screen_cpu = 0;
  double file_cpu = 0;
  // In turns, so that both see the machine alike.
  for (int i = 0; i < rounds; ++i) {
    screen_cpu += on_screen.Once();
    file_cpu += to_file.Once();
    // Keep the file small: every page of a round is in it once.
    std::remove(path.c_str());
  }
  const long pages = to_file.pages;
  if (pages == 0 || pages != on_screen.pages) {
    std::fprintf(stderr, "the runs printed %ld and %ld pages\n", on_screen.pages, pages);
    return 1;
  }
  const double per_page = 1e6 / static_cast<double>(pages * rounds);
  std::printf("students                      %zu (build/demo/disk1 and disk2)\n",
              on_screen.bench.app.data.count());
  std::printf("pages a run                   %ld\n", pages);
  std::printf("CPU a page, virtual screen    %.2f us\n", screen_cpu * per_page);
  std::printf("CPU a page, into a file       %.2f us\n", file_cpu * per_page);
  std::printf("ratio                         %.2f\n", file_cpu / screen_cpu);
  std::printf("screens shown a run           %ld\n", to_file.bench.terminal.presents / rounds);

  if (access("/usr/bin/strace", X_OK) != 0) return 0;
  const std::string screen_log = dir.File("screen.log");
  const std::string file_log = dir.File("file.log");
  const int traced_rounds = 3;
  if (!Traced("screen", traced_rounds, screen_log, path) ||
      !Traced("file", traced_rounds, file_log, path)) {
    std::fprintf(stderr, "strace failed\n");
    return 1;
  }
  const auto screen_calls = Summary(screen_log);
  const auto file_calls = Summary(file_log);
  const double traced_pages = static_cast<double>(pages * traced_rounds);
  long added = 0;
  std::string by_name;
  for (const auto& [name, count] : file_calls) {
    const auto other = screen_calls.find(name);
    const long more = count - (other == screen_calls.end() ? 0 : other->second);
    if (more <= 0) continue;
    added += more;
    char line[96];
    std::snprintf(line, sizeof line, "  %-26s  %.2f\n", name.c_str(),
                  static_cast<double>(more) / traced_pages);
    by_name += line;
  }
  std::printf("system calls a page (strace)  %.2f, by name:\n%s",
              static_cast<double>(added) / traced_pages, by_name.c_str());
  return 0;
}
