// The main of a Google Benchmark program that can also stand beside the same benchmark
// of another build: with `--before PROGRAM` (that build's binary of this benchmark, an
// earlier commit's, built in a scratch worktree), it runs that program and itself in
// turns, `--rounds N` times each (5 by default), and prints for each benchmark both
// programs name the least CPU time of its rounds (the least is the one a busy machine
// disturbed least; the real time for a benchmark that runs on it, "NAME/real_time", whose
// work is in processes of its own) and their ratio. Other arguments go to both programs as they are
// (`--benchmark_filter=...`). Without `--before`, it is Google Benchmark's own main.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/documents/program_folder.hpp"
#include "platform/processes/child_process.hpp"

namespace taviro::bench {

// Least CPU (or real) time of each benchmark, in microseconds, by name.
using BestTimes = std::map<std::string, double>;

// The text of a line's "KEY": VALUE, its quotes and comma taken off.
inline std::string_view JsonValue(std::string_view line) {
  std::size_t colon = line.find("\": ");
  if (colon == std::string_view::npos) return {};
  std::string_view value = line.substr(colon + 3);
  if (value.ends_with(',')) value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Takes the CPU times (the real times of NAME/real_time) of Google Benchmark's JSON output
// (one key a line) into `best`.
inline void TakeJsonTimes(std::string_view json, BestTimes& best) {
  std::string name;
  double cpu = 0;
  double real = 0;
  while (!json.empty()) {
    const std::size_t end = std::min(json.find('\n'), json.size());
    std::string_view line = json.substr(0, end);
    json.remove_prefix(std::min(end + 1, json.size()));
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.starts_with("\"name\": ")) name = JsonValue(line);
    if (line.starts_with("\"cpu_time\": "))
      cpu = std::strtod(std::string(JsonValue(line)).c_str(), nullptr);
    if (line.starts_with("\"real_time\": "))
      real = std::strtod(std::string(JsonValue(line)).c_str(), nullptr);
    if (!line.starts_with("\"time_unit\": ") || name.empty()) continue;
    const std::string_view unit = JsonValue(line);
    const double time = name.ends_with("/real_time") ? real : cpu;
    const double us = unit == "ns"   ? time / 1000.0
                      : unit == "ms" ? time * 1000.0
                      : unit == "s"  ? time * 1e6
                                     : time;
    auto [it, fresh] = best.try_emplace(name, us);
    if (!fresh && us < it->second) it->second = us;
    name.clear();
  }
}

// The best times of `rounds` runs of the program, with the arguments given.
inline bool RunRound(const std::string& program, const std::vector<std::string>& args,
                     BestTimes& best) {
  std::vector<std::string> argv = {program, "--benchmark_format=json"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ChildResult run = RunChild(argv, {}, std::size_t{1} << 20);
  if (run.exit_status != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), run.exit_status);
    return false;
  }
  TakeJsonTimes(
      std::string_view(reinterpret_cast<const char*>(run.output.data()), run.output.size()), best);
  return true;
}

inline int SideBySideMain(int argc, char** argv) {
  std::string before;
  int rounds = 5;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--before" && i + 1 < argc) {
      before = argv[++i];
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      args.emplace_back(arg);
    }
  }
  if (before.empty()) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  BestTimes before_times;
  BestTimes after_times;
  for (int round = 0; round < rounds; ++round) {
    if (!RunRound(before, args, before_times) || !RunRound(ProgramPath(), args, after_times)) {
      return 1;
    }
  }
  std::printf("%-44s %12s %12s %8s\n", "benchmark (least time of the rounds)", "before us",
              "after us", "ratio");
  for (const auto& [name, after] : after_times) {
    const auto it = before_times.find(name);
    if (it == before_times.end()) {
      std::printf("%-44s %12s %12.2f %8s\n", name.c_str(), "-", after, "-");
    } else {
      std::printf("%-44s %12.2f %12.2f %8.2f\n", name.c_str(), it->second, after,
                  after / it->second);
    }
  }
  for (const auto& [name, time] : before_times) {
    if (!after_times.contains(name)) {
      std::printf("%-44s %12.2f %12s %8s\n", name.c_str(), time, "-", "-");
    }
  }
  return 0;
}

}  // namespace taviro::bench
