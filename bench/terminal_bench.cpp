// The program's terminal output over the fixed session of tests/support/terminal_session
// (menus, the loading, a pick list, a table, a chart, the pager, the name list, a resize):
// the real program in a pseudo-terminal, its bytes played by libvterm, which must show
// the program's own screen after every step. Run by hand:
//   build/bench/terminal_bench [--before PROGRAM] [--no-color] [--steps] [--breakdown]
//                              [--dump N] [TERM...]
// For each terminal type (by default xterm-256color, tmux-256color, screen and linux), and
// for the program built here and, with --before, another build of it (an earlier commit's),
// side by side: the ratio of bytes to floor (the UTF-8 bytes of the glyphs of the cells
// that look different) over the session (resize steps apart), its table pages and its
// chart pages; each resize step's bytes, floor (the new screen's glyphs) and write calls;
// the write calls before the start-up screen's delay; the time from start to the menu
// bar and the time an Esc takes to show. The write calls are counted by strace, which
// slows the times a little. --steps prints each run's steps, --breakdown where the bytes
// of the session, the tables and the charts went (glyphs, moves, colours, erases, repeats),
// --dump N writes the bytes of step N to standard error.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "no_user_settings.hpp"
#include "support/output_breakdown.hpp"
#include "support/temp_dir.hpp"
#include "support/terminal_session.hpp"

namespace {

using namespace taviro;
using namespace taviro::testing;
using SteadyClock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;

const std::string kDemoDisk = std::string(TAVIRO_DEMO_DIR) + "/disk1/";
const char* const kStrace = "/usr/bin/strace";

double Ms(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Seconds(WallClock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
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

struct Step {
  long bytes = 0;
  long reads = 0;
  ChangedCells changed;
  double ms = 0;
  long writes = -1;      // -1: not counted
  double sent = 0;       // when the step's key or size went out, in wall-clock seconds
  std::size_t from = 0;  // where its bytes start in the output
  ByteBreakdown counted;
};

// One program over the session on one terminal type.
struct Run {
  std::string failure;  // empty when every screen was right
  std::vector<Step> steps;
  Sum session;
  std::map<StepKind, Sum> by_kind;
  // Where the bytes went: over the session (resize steps apart) and by kind of step.
  ByteBreakdown session_bytes;
  std::map<StepKind, ByteBreakdown> bytes_by_kind;
  long startup_writes = -1;
  long startup_bytes = 0;
  double start_ms = 0;
  double esc_median_ms = 0;
  long most_writes = -1;  // in one update
};

// A write call to the terminal or another system call, as strace logged it.
struct Call {
  double at = 0;
  bool terminal_write = false;
  bool sleep = false;
};

std::vector<Call> ReadLog(const std::string& path) {
  std::vector<Call> calls;
  std::ifstream log(path);
  std::string line;
  while (std::getline(log, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || line.compare(space + 1, 3, "+++") == 0 ||
        line.compare(space + 1, 3, "---") == 0) {
      continue;
    }
    Call call;
    call.at = std::atof(line.substr(0, space).c_str());
    const std::string name = line.substr(space + 1);
    call.terminal_write = name.rfind("write(1,", 0) == 0;
    call.sleep = name.rfind("clock_nanosleep(", 0) == 0 || name.rfind("nanosleep(", 0) == 0;
    calls.push_back(call);
  }
  return calls;
}

// The write calls: before the start-up screen's delay (the first sleep), per step (from
// the moment its key went out to the next step's), and per update (the writes between
// two other system calls: a key read, a poll, a sleep).
void CountWrites(const std::vector<Call>& calls, Run& run) {
  run.startup_writes = 0;
  bool slept = false;
  long in_update = 0;
  for (const Call& call : calls) {
    if (!call.terminal_write) {
      run.most_writes = std::max(run.most_writes, in_update);
      in_update = 0;
      slept = slept || call.sleep;
      continue;
    }
    ++in_update;
    if (!slept) ++run.startup_writes;
    for (std::size_t i = run.steps.size(); i-- > 0;) {
      if (call.at >= run.steps[i].sent) {
        ++run.steps[i].writes;
        break;
      }
    }
  }
  run.most_writes = std::max(run.most_writes, in_update);
}

// Plays the run's bytes again, step by step, counting where they went.
void CountCategories(const std::string& output, const std::vector<SessionStep>& steps,
                     const std::vector<ScreenCells>& screens, ColourMode mode, Run& run) {
  OutputBreakdown played(kScreenRows, kScreenCols);
  played.Play(std::string_view(output).substr(0, static_cast<std::size_t>(run.startup_bytes)));
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    Step& step = run.steps[i];
    const std::string_view bytes =
        std::string_view(output).substr(step.from, static_cast<std::size_t>(step.bytes));
    const bool resize = steps[i].kind == StepKind::kResize;
    if (resize) played.Resize(steps[i].rows, steps[i].cols);
    run.steps[i].counted =
        played.Count(bytes, resize ? nullptr : &screens[i], screens[i + 1], mode);
    run.bytes_by_kind[steps[i].kind].Add(run.steps[i].counted);
    if (!resize) run.session_bytes.Add(run.steps[i].counted);
  }
}

Run RunSession(const std::string& program, const std::string& term, bool no_color, ColourMode mode,
               const std::vector<SessionStep>& steps, const std::vector<ScreenCells>& screens,
               std::size_t dump_step) {
  Run result;
  std::vector<std::string> env = {"TERM=" + term};
  if (no_color) env.push_back("NO_COLOR=1");
  TempDir logs;
  const std::string log_path = logs.File("strace.log");
  const bool counted = ::access(kStrace, X_OK) == 0;
  std::vector<std::string> wrapper;
  if (counted) {
    wrapper = {kStrace,
               "-qq",
               "-ttt",
               "-o",
               log_path,
               "-e",
               "trace=read,write,writev,poll,ppoll,select,pselect6,nanosleep,clock_nanosleep",
               "-e",
               "signal=none"};
  }

  TerminalRun run(program, kDemoDisk, env, wrapper);
  // From the fork: the copy of the demo disk the run works in is the benchmark's own.
  const auto started = run.program().forked();
  // The start-up screen, then the menu bar.
  run.WaitForScreen(screens[0], mode, 500);
  if (!run.WaitForScreen(screens[0], mode, 10000, 50)) {
    result.failure = "no menu bar:\n" + Differences(screens[0], mode, run.screen());
    return result;
  }
  result.start_ms = Ms(run.last_byte() - started);
  result.startup_bytes = static_cast<long>(run.output().size());

  std::vector<double> esc_ms;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SessionStep& step = steps[i];
    const std::size_t bytes_before = run.output().size();
    const long reads_before = run.reads();
    Step figures;
    figures.sent = Seconds(WallClock::now());
    const auto sent = SteadyClock::now();
    if (step.kind == StepKind::kResize) {
      run.Resize(step.rows, step.cols);
    } else {
      run.Send(step.bytes);
    }
    const int quiet_ms = screens[i + 1] == screens[i] ? 300 : 50;
    if (!run.WaitForScreen(screens[i + 1], mode, 10000, quiet_ms)) {
      result.failure = "step " + std::to_string(i + 1) + " (" + step.what +
                       "): the screen is not the program's:\n" +
                       Differences(screens[i + 1], mode, run.screen());
      return result;
    }
    figures.bytes = static_cast<long>(run.output().size() - bytes_before);
    figures.from = bytes_before;
    figures.reads = run.reads() - reads_before;
    if (dump_step == i + 1) {
      std::fwrite(run.output().data() + bytes_before, 1, static_cast<std::size_t>(figures.bytes),
                  stderr);
    }
    // A resize repaints the new screen whole, or sends only what changed on it.
    figures.changed = step.kind == StepKind::kResize ? Everything(screens[i + 1])
                                                     : Changes(screens[i], screens[i + 1], mode);
    figures.ms = figures.bytes > 0 ? Ms(run.last_byte() - sent) : 0;
    if (step.key == key::kEsc && figures.bytes > 0) esc_ms.push_back(figures.ms);
    result.by_kind[step.kind].Add(figures.bytes, figures.changed);
    if (step.kind != StepKind::kResize) result.session.Add(figures.bytes, figures.changed);
    if (counted) figures.writes = 0;
    result.steps.push_back(figures);
  }
  CountCategories(run.output(), steps, screens, mode, result);
  std::sort(esc_ms.begin(), esc_ms.end());
  if (!esc_ms.empty()) result.esc_median_ms = esc_ms[esc_ms.size() / 2];
  if (counted) {
    // strace writes its log as the program ends.
    ::kill(run.program().pid(), SIGTERM);
    run.program().Wait(5000);
    CountWrites(ReadLog(log_path), result);
  }
  return result;
}

void PrintSteps(const std::vector<SessionStep>& steps, const Run& run) {
  std::printf("%4s  %-9s %6s %5s %6s %6s %6s %6s %7s %6s %6s %6s  %s\n", "step", "kind", "bytes",
              "reads", "cells", "floor", "ratio", "writes", "ms", "moves", "sgr", "glyph+", "what");
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    const Step& s = run.steps[i];
    std::printf("%4zu  %-9s %6ld %5ld %6ld %6ld %6.2f %6ld %7.1f %6ld %6ld %6ld  %s\n", i + 1,
                StepKindName(steps[i].kind), s.bytes, s.reads, s.changed.cells, s.changed.bytes,
                s.changed.bytes > 0
                    ? static_cast<double>(s.bytes) / static_cast<double>(s.changed.bytes)
                    : 0.0,
                s.writes, s.ms, s.counted.Moves(), s.counted.sgr,
                s.counted.rewritten_glyphs + s.counted.passing_glyphs, steps[i].what);
  }
  std::printf("\n");
}

void PrintHeader() {
  std::printf("%-16s %-7s %7s %6s %6s  %-20s %-14s %8s %8s %7s %6s\n", "TERM", "program", "session",
              "tables", "charts", "resize: bytes/floor", "resize: writes", "start-up",
              "writes:", "menu", "Esc");
  std::printf("%-16s %-7s %7s %6s %6s  %-20s %-14s %8s %8s %7s %6s\n", "", "", "", "", "",
              "(each step)", "(each step)", "writes", "at most", "bar ms", "ms");
}

void PrintRun(const std::string& term, const char* name, const std::vector<SessionStep>& steps,
              const Run& run) {
  if (!run.failure.empty()) {
    std::printf("%-16s %-7s %s", term.c_str(), name, run.failure.c_str());
    return;
  }
  std::string bytes;
  std::string writes;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != StepKind::kResize) continue;
    const Step& s = run.steps[i];
    char text[64];
    std::snprintf(text, sizeof text, "%s%ld/%ld", bytes.empty() ? "" : " ", s.bytes,
                  s.changed.bytes);
    bytes += text;
    std::snprintf(text, sizeof text, "%s%ld", writes.empty() ? "" : " ", s.writes);
    writes += text;
  }
  std::printf("%-16s %-7s %7.2f %6.2f %6.2f  %-20s %-14s %8ld %8ld %7.1f %6.1f\n", term.c_str(),
              name, run.session.Ratio(), run.by_kind.at(StepKind::kTable).Ratio(),
              run.by_kind.at(StepKind::kChart).Ratio(), bytes.c_str(), writes.c_str(),
              run.startup_writes, run.most_writes, run.start_ms, run.esc_median_ms);
}

// Bytes, and bytes over the floor's.
std::string Share(long bytes, long floor) {
  char text[32];
  std::snprintf(text, sizeof text, "%6ld %5.2f", bytes,
                floor > 0 ? static_cast<double>(bytes) / static_cast<double>(floor) : 0.0);
  return text;
}

// Per terminal type, each category's bytes over the session, its tables and its charts,
// for each program side by side.
void PrintBreakdown(const std::string& term, const std::vector<const char*>& names,
                    const std::vector<Run>& runs) {
  struct Row {
    const char* name;
    long (*of)(const ByteBreakdown&);
  };
  static const Row rows[] = {
      {"floor (changed cells' glyphs)", [](const ByteBreakdown& b) { return b.floor; }},
      {"  runs of changed cells", [](const ByteBreakdown& b) { return b.runs; }},
      {"glyphs of changed cells", [](const ByteBreakdown& b) { return b.changed_glyphs; }},
      {"  floor drawn otherwise (-)",
       [](const ByteBreakdown& b) { return b.floor - b.changed_glyphs; }},
      {"glyphs over unchanged cells", [](const ByteBreakdown& b) { return b.rewritten_glyphs; }},
      {"glyphs that do not stay", [](const ByteBreakdown& b) { return b.passing_glyphs; }},
      {"moves", [](const ByteBreakdown& b) { return b.Moves(); }},
      {"  addresses", [](const ByteBreakdown& b) { return b.addresses; }},
      {"  row or column addresses", [](const ByteBreakdown& b) { return b.line_addresses; }},
      {"  relative (CSI n A-D)", [](const ByteBreakdown& b) { return b.relative_moves; }},
      {"  controls (CR LF BS HT RI)", [](const ByteBreakdown& b) { return b.control_moves; }},
      {"  count", [](const ByteBreakdown& b) { return b.moves; }},
      {"colours and attributes", [](const ByteBreakdown& b) { return b.sgr; }},
      {"  of which resets", [](const ByteBreakdown& b) { return b.resets; }},
      {"  sequences", [](const ByteBreakdown& b) { return b.sgr_sequences; }},
      {"erases", [](const ByteBreakdown& b) { return b.erases; }},
      {"repeats", [](const ByteBreakdown& b) { return b.repeats; }},
      {"other", [](const ByteBreakdown& b) { return b.other; }},
      {"total", [](const ByteBreakdown& b) { return b.total; }},
      {"over the floor", [](const ByteBreakdown& b) { return b.total - b.floor; }},
  };
  std::printf("\nTERM=%s: bytes, and bytes over the floor's\n%-30s", term.c_str(), "");
  for (const char* part : {"session", "tables", "charts"}) {
    for (const char* name : names) {
      char head[32];
      std::snprintf(head, sizeof head, "%s %s", part, name);
      std::printf(" %12s", head);
    }
  }
  std::printf("\n");
  for (const Row& row : rows) {
    std::printf("%-30s", row.name);
    for (int part = 0; part < 3; ++part) {
      for (const Run& run : runs) {
        if (!run.failure.empty()) {
          std::printf(" %12s", "-");
          continue;
        }
        const ByteBreakdown& b = part == 0   ? run.session_bytes
                                 : part == 1 ? run.bytes_by_kind.at(StepKind::kTable)
                                             : run.bytes_by_kind.at(StepKind::kChart);
        std::printf(" %12s", Share(row.of(b), b.floor).c_str());
      }
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  taviro::bench::KeepUserSettingsAway();
  std::vector<std::string> terms;
  std::string before;
  bool no_color = false;
  bool print_steps = false;
  bool breakdown = false;
  std::size_t dump_step = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dump" && i + 1 < argc) {
      dump_step = static_cast<std::size_t>(std::atoi(argv[++i]));
    } else if (arg == "--before" && i + 1 < argc) {
      before = argv[++i];
    } else if (arg == "--no-color") {
      no_color = true;
    } else if (arg == "--steps") {
      print_steps = true;
    } else if (arg == "--breakdown") {
      breakdown = true;
    } else {
      terms.push_back(arg);
    }
  }
  if (terms.empty()) terms = {"xterm-256color", "tmux-256color", "screen", "linux"};

  const std::vector<SessionStep> steps = FixedSession();
  struct Program {
    const char* name;
    std::string path;
  };
  std::vector<Program> programs;
  if (!before.empty()) programs.push_back({"before", before});
  programs.push_back({"after", TAVIRO_BINARY});

  std::printf("terminal session%s; resize steps: ", no_color ? ", NO_COLOR=1" : "");
  for (const SessionStep& step : steps) {
    if (step.kind == StepKind::kResize)
      std::printf("%d x %d (%s); ", step.cols, step.rows, step.what);
  }
  std::printf("\nbefore: %s\nafter:  %s\n%s\n\n", before.empty() ? "-" : before.c_str(),
              TAVIRO_BINARY, ::access(kStrace, X_OK) == 0 ? "" : "no strace: no write counts");

  std::vector<std::pair<std::string, std::vector<Run>>> results;
  for (const std::string& term : terms) {
    const ColourMode mode = no_color                                     ? ColourMode::kMonochrome
                            : term.find("256color") != std::string::npos ? ColourMode::kSixteen
                                                                         : ColourMode::kEight;
    const std::vector<ScreenCells> screens =
        ProgramScreens(steps, kDemoDisk, mode == ColourMode::kMonochrome);
    if (screens.size() != steps.size() + 1) {
      std::fprintf(stderr, "the session does not run on the scripted terminal\n");
      return 1;
    }
    std::vector<Run> runs;
    for (const Program& program : programs) {
      runs.push_back(RunSession(program.path, term, no_color, mode, steps, screens, dump_step));
      if (print_steps && runs.back().failure.empty()) {
        std::printf("TERM=%s, %s:\n", term.c_str(), program.name);
        PrintSteps(steps, runs.back());
      }
    }
    results.emplace_back(term, std::move(runs));
  }

  PrintHeader();
  bool failed = false;
  for (const auto& [term, runs] : results) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      PrintRun(term, programs[p].name, steps, runs[p]);
      failed = failed || !runs[p].failure.empty();
    }
  }
  if (breakdown) {
    std::vector<const char*> names;
    for (const Program& program : programs) names.push_back(program.name);
    for (const auto& [term, runs] : results) PrintBreakdown(term, names, runs);
  }
  return failed ? 1 : 0;
}
