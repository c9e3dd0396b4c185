// The program's terminal output over the fixed session of tests/support/terminal_session
// (menus, the loading, a pick list, a table, a chart, the pager, the name list, a resize):
// the real program in a pseudo-terminal, its bytes played by libvterm, which must show
// the program's own screen after every step. Run by hand:
//   build/bench/terminal_bench [TERM] [--no-color] [--strace]
// Prints, for each step, the bytes written, the cells that changed and the floor (the
// UTF-8 bytes of those cells' glyphs), then the ratio of bytes to floor over the session
// (resize steps apart), over its table pages and its chart pages; the time from start to
// the menu bar; the time an Esc takes to show; with --strace, the write calls per screen
// update, counted by strace.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"
#include "support/terminal_session.hpp"

namespace {

using namespace taviro;
using namespace taviro::testing;
using SteadyClock = std::chrono::steady_clock;

const std::string kDemoDisk = std::string(TAVIRO_DEMO_DIR) + "/disk1/";

double Ms(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Sum {
  long bytes = 0;
  long cells = 0;
  long floor = 0;
  void Add(long b, const ChangedCells& c) {
    bytes += b;
    cells += c.cells;
    floor += c.bytes;
  }
  double Ratio() const {
    return floor > 0 ? static_cast<double>(bytes) / static_cast<double>(floor) : 0;
  }
};

void PrintSum(const char* what, const Sum& sum) {
  std::printf("%-34s bytes %7ld  cells %6ld  floor %7ld  ratio %.2f\n", what, sum.bytes, sum.cells,
              sum.floor, sum.Ratio());
}

// The write calls of an strace log, in groups: the writes to the terminal between two
// other system calls (a key read, a poll, a sleep) are one screen update.
struct Writes {
  long updates = 0;
  long writes = 0;
  long most = 0;
  long over_two = 0;           // updates of more than two writes
  std::string over_two_calls;  // their first calls, to see where they come from
};

Writes CountWrites(const std::string& log_path) {
  std::ifstream log(log_path);
  Writes counted;
  long in_update = 0;
  std::string first_call;
  std::string line;
  auto end_update = [&] {
    if (in_update == 0) return;
    ++counted.updates;
    counted.most = std::max(counted.most, in_update);
    if (in_update > 2) {
      ++counted.over_two;
      counted.over_two_calls +=
          "  " + std::to_string(in_update) + " writes from " + first_call + "\n";
    }
    in_update = 0;
  };
  while (std::getline(log, line)) {
    const std::string& call = line;
    if (call.rfind("write(1,", 0) == 0) {
      if (in_update == 0) first_call = call.substr(0, 60);
      ++in_update;
      ++counted.writes;
    } else if (call.rfind("+++", 0) != 0 && call.rfind("---", 0) != 0) {
      end_update();
    }
  }
  end_update();
  return counted;
}

}  // namespace

int main(int argc, char** argv) {
  std::string term = "xterm-256color";
  bool no_color = false;
  bool with_strace = false;
  std::size_t dump_step = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dump" && i + 1 < argc) {
      dump_step = static_cast<std::size_t>(std::atoi(argv[++i]));
    } else if (arg == "--no-color") {
      no_color = true;
    } else if (arg == "--strace") {
      with_strace = true;
    } else {
      term = arg;
    }
  }
  const ColourMode mode = no_color                                     ? ColourMode::kMonochrome
                          : term.find("256color") != std::string::npos ? ColourMode::kSixteen
                                                                       : ColourMode::kEight;
  std::vector<std::string> env = {"TERM=" + term};
  if (no_color) env.push_back("NO_COLOR=1");

  const std::vector<SessionStep> steps = FixedSession();
  const std::vector<ScreenCells> screens =
      ProgramScreens(steps, kDemoDisk, mode == ColourMode::kMonochrome);
  if (screens.size() != steps.size() + 1) {
    std::fprintf(stderr, "the session does not run on the scripted terminal\n");
    return 1;
  }

  TempDir logs;
  const std::string log_path = logs.File("strace.log");
  std::vector<std::string> wrapper;
  if (with_strace) {
    wrapper = {"/usr/bin/strace",
               "-qq",
               "-o",
               log_path,
               "-e",
               "trace=read,write,writev,poll,ppoll,select,pselect6,nanosleep,clock_nanosleep",
               "-e",
               "signal=none"};
  }

  TerminalRun run(TAVIRO_BINARY, kDemoDisk, env, wrapper);
  // From the fork: the copy of the demo disk the run works in is the benchmark's own.
  const auto started = run.program().forked();
  // The start-up screen, then the menu bar.
  run.WaitForScreen(screens[0], mode, 500);
  const double first_ms = Ms(run.last_byte() - started);
  if (!run.WaitForScreen(screens[0], mode, 10000, 50)) {
    std::fprintf(stderr, "no menu bar:\n%s", Differences(screens[0], mode, run.screen()).c_str());
    return 1;
  }
  const double start_ms = Ms(run.last_byte() - started);
  const long start_bytes = static_cast<long>(run.output().size());

  std::printf("terminal TERM=%s%s\n\n", term.c_str(), no_color ? " NO_COLOR=1" : "");
  std::printf("%4s  %-9s %6s %5s %6s %6s %6s %7s  %s\n", "step", "kind", "bytes", "reads", "cells",
              "floor", "ratio", "ms", "what");
  std::map<StepKind, Sum> by_kind;
  Sum session;
  std::vector<double> esc_ms;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SessionStep& step = steps[i];
    const std::size_t bytes_before = run.output().size();
    const long reads_before = run.reads();
    const auto sent = SteadyClock::now();
    if (step.kind == StepKind::kResize) {
      run.Resize(step.rows, step.cols);
    } else {
      run.Send(step.bytes);
    }
    const int quiet_ms = screens[i + 1] == screens[i] ? 300 : 50;
    if (!run.WaitForScreen(screens[i + 1], mode, 10000, quiet_ms)) {
      std::fprintf(stderr, "step %zu (%s): the screen is not the program's:\n%s", i + 1, step.what,
                   Differences(screens[i + 1], mode, run.screen()).c_str());
      return 1;
    }
    const long bytes = static_cast<long>(run.output().size() - bytes_before);
    if (dump_step == i + 1) std::fwrite(run.output().data() + bytes_before, 1, bytes, stderr);
    const ChangedCells changed = step.kind == StepKind::kResize
                                     ? Everything(screens[i + 1])
                                     : Changes(screens[i], screens[i + 1], mode);
    const double ms = bytes > 0 ? Ms(run.last_byte() - sent) : 0;
    if (step.key == key::kEsc && bytes > 0) esc_ms.push_back(ms);
    by_kind[step.kind].Add(bytes, changed);
    if (step.kind != StepKind::kResize) session.Add(bytes, changed);
    std::printf(
        "%4zu  %-9s %6ld %5ld %6ld %6ld %6.2f %7.1f  %s\n", i + 1, StepKindName(step.kind), bytes,
        run.reads() - reads_before, changed.cells, changed.bytes,
        changed.bytes > 0 ? static_cast<double>(bytes) / static_cast<double>(changed.bytes) : 0.0,
        ms, step.what);
  }
  std::printf("\n");
  PrintSum("session, resize steps apart", session);
  PrintSum("table pages", by_kind[StepKind::kTable]);
  PrintSum("chart pages", by_kind[StepKind::kChart]);
  PrintSum("resize steps (everything repainted)", by_kind[StepKind::kResize]);
  std::printf(
      "%-34s %.1f ms, %ld bytes (the start-up screen stays 1000 ms: %+.1f ms; its "
      "first bytes after %.1f ms)\n",
      "start to menu bar", start_ms, start_bytes, start_ms - 1000.0, first_ms);
  std::sort(esc_ms.begin(), esc_ms.end());
  if (!esc_ms.empty()) {
    std::printf("%-34s median %.1f ms, at most %.1f ms over %zu Esc steps\n", "Esc to screen",
                esc_ms[esc_ms.size() / 2], esc_ms.back(), esc_ms.size());
  }
  if (with_strace) {
    // strace writes its log as the program ends.
    ::kill(run.program().pid(), SIGTERM);
    run.program().Wait(5000);
    const Writes writes = CountWrites(log_path);
    std::printf("%-34s %ld updates, %ld writes, %.2f a update, at most %ld\n",
                "write calls per update (strace)", writes.updates, writes.writes,
                writes.updates > 0
                    ? static_cast<double>(writes.writes) / static_cast<double>(writes.updates)
                    : 0.0,
                writes.most);
    std::printf("%-34s %ld\n%s", "updates of more than two writes", writes.over_two,
                writes.over_two_calls.c_str());
  }
  return 0;
}
