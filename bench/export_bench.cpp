// The export's memory and time as the students grow: generated disks of 40 students each,
// at 400, 4,000 and 40,000 students by default, read by the real program three ways: the
// loading alone (the same command with a disk whose roster cannot be read as its last,
// which stops the export once every disk before it is read), the export to CSV and the export to a
// workbook; with --before, an earlier build of the program (its module beside it) runs
// the same three just before, on the same disks. Run by hand:
//   build/bench/export_bench [--before PROGRAM] [--rounds N] [students...]
// Each run is made N times (3 by default), the programs in turns. Prints, per count and
// program, the peak memory of each run (the child's maximum resident set, the highest of
// the rounds), the exports' over the loading's, the CPU time per student of each (the
// least of the rounds), the workbook's size, and whether the CSV files are byte for byte
// the first program's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generated_disks.hpp"
#include "no_user_settings.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace {

using namespace taviro;

struct Run {
  bool ok = false;
  double peak_mb = 0;
  double cpu_seconds = 0;
};

// The program with these arguments, its output in `log`: its peak memory and CPU time.
Run RunChild(const std::vector<std::string>& arguments, int expected_status,
             const std::string& log) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Run run;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == expected_status;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  if (!run.ok) {
    std::fprintf(stderr, "%s: exit %d, expected %d\n%s\n", arguments[0].c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1, expected_status,
                 testing::ReadAll(log).c_str());
  }
  return run;
}

// The CSV files of two folders, by name, are the same bytes.
bool SameFiles(const std::filesystem::path& one, const std::filesystem::path& other) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(one)) {
    if (entry.path().extension() != ".csv") continue;
    ++files;
    if (testing::ReadAll(entry.path()) != testing::ReadAll(other / entry.path().filename())) {
      return false;
    }
  }
  return files > 0;
}

struct Program {
  std::string name;  // as printed
  std::string path;
};

// The runs of one program, round after round: the highest peak and the least CPU time
// (other work on the machine only adds to it).
struct Runs {
  Run load, csv, xlsx;
  void Add(Run& best, const Run& run) {
    best.peak_mb = std::max(best.peak_mb, run.peak_mb);
    best.cpu_seconds = best.ok ? std::min(best.cpu_seconds, run.cpu_seconds) : run.cpu_seconds;
    best.ok = true;
  }
};

int Measure(int students, const std::vector<Program>& programs, int rounds) {
  testing::TempDir dir;
  const std::vector<std::string> disks = bench::WriteGeneratedDisks(dir, students);
  // A disk whose roster is too short to read: the export stops there.
  const std::string unusable = dir.File("unusable/");
  std::filesystem::create_directory(unusable);
  dir.Write("unusable/FICGEST.DAT", "?");

  std::vector<Runs> runs(programs.size());
  const auto out = [&](std::size_t p) { return dir.File("out" + std::to_string(p) + "/"); };
  // The programs in turns, so that a change in the machine's load falls on both.
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      std::filesystem::create_directories(out(p));
      const auto command = [&](const std::string& file, bool loading_alone) {
        std::vector<std::string> arguments = {programs[p].path, "--export=" + out(p) + file};
        arguments.insert(arguments.end(), disks.begin(), disks.end());
        if (loading_alone) arguments.push_back(unusable);
        return arguments;
      };
      const std::string log = dir.File("log");
      const Run load = RunChild(command("classe.csv", true), 1, log);
      const Run csv = RunChild(command("classe.csv", false), 0, log);
      const Run xlsx = RunChild(command("classe.xlsx", false), 0, log);
      if (!load.ok || !csv.ok || !xlsx.ok) return 1;
      runs[p].Add(runs[p].load, load);
      runs[p].Add(runs[p].csv, csv);
      runs[p].Add(runs[p].xlsx, xlsx);
    }
  }
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const Run& load = runs[p].load;
    const Run& csv = runs[p].csv;
    const Run& xlsx = runs[p].xlsx;
    const double n = students;
    const double book_mb =
        static_cast<double>(std::filesystem::file_size(out(p) + "classe.xlsx")) / 1e6;
    const char* same = p == 0 ? "-" : SameFiles(out(0), out(p)) ? "yes" : "NO";
    std::printf("%8d %-7s %8.1f %8.1f %8.1f %7.2f %7.2f %8.1f %8.1f %8.1f %8.1f %5s\n", students,
                programs[p].name.c_str(), load.peak_mb, csv.peak_mb, xlsx.peak_mb,
                csv.peak_mb / load.peak_mb, xlsx.peak_mb / load.peak_mb, load.cpu_seconds * 1e6 / n,
                csv.cpu_seconds * 1e6 / n, xlsx.cpu_seconds * 1e6 / n, book_mb, same);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  taviro::bench::KeepUserSettingsAway();
  std::vector<Program> programs;
  std::vector<int> counts;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--before" && i + 1 < argc) {
      programs.push_back({"before", argv[++i]});
    } else if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      counts.push_back(std::atoi(argv[i]));
    }
  }
  programs.push_back({programs.empty() ? "this" : "after", TAVIRO_BINARY});
  if (counts.empty()) counts = {400, 4000, 40000};

  std::printf("%8s %-7s %8s %8s %8s %7s %7s %8s %8s %8s %8s %5s\n", "students", "program",
              "load MB", "csv MB", "xlsx MB", "csv/ld", "xlsx/ld", "load us", "csv us", "xlsx us",
              "xlsx MB", "same");
  std::printf("%8s %-7s %8s %8s %8s %7s %7s %8s %8s %8s %8s %5s\n", "", "", "peak", "peak", "peak",
              "peak", "peak", "cpu/st", "cpu/st", "cpu/st", "file", "csv");
  std::fflush(stdout);
  for (const int count : counts) {
    if (Measure(count, programs, rounds) != 0) return 1;
  }
  return 0;
}
