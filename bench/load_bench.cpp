// CPU time to read a full disk of 40 students: decoding from bytes, reading and decoding
// the files, and the whole " Fichiers " command on the scripted terminal, with the peak
// memory of the process. The aim is well under 5 ms for a disk. Then, in real time (mtools
// runs in processes of its own), a disk named on the command line as a folder and as a
// FAT12 image of the same files: from the start-up's look at it to the end of its loading,
// and the whole program exporting the first demo disk to CSV (`taviro --export`). Run by
// hand: build/bench/load_bench [--before PROGRAM]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "disk_writer.hpp"
#include "loading/disk_pass.hpp"
#include "loading/load_files.hpp"
#include "models/result_file.hpp"
#include "no_user_settings.hpp"
#include "platform/files/record_file.hpp"
#include "platform/processes/child_process.hpp"
#include "shell/app.hpp"
#include "side_by_side.hpp"
#include "support/disk_image.hpp"
#include "support/full_student.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

// Forty students far into the course: every series area as full as the progress lets
// it be (13 T tests, 26 sessions of each series A to F), so every file is read whole.
disk::Disk FullDisk() {
  disk::Disk d;
  for (int n = 1; n <= 40; ++n) d.students.push_back(testing::FullStudent(n, n, 13));
  return d;
}

void DecodeFromBytes(benchmark::State& state) {
  const disk::Disk d = FullDisk();
  std::vector<std::vector<std::uint8_t>> files;
  for (const disk::StudentFile& s : d.students) files.push_back(disk::EncodeResultFile(s));
  const std::vector<std::uint8_t> roster = disk::EncodeRoster(40);
  for (auto _ : state) {
    StudentData data;
    benchmark::DoNotOptimize(DecodeRoster(roster));
    for (const auto& bytes : files) data.students.push_back(*DecodeResultFile(bytes));
    benchmark::DoNotOptimize(data.students.data());
  }
}
BENCHMARK(DecodeFromBytes)->Unit(benchmark::kMicrosecond);

void DecodeFromFiles(benchmark::State& state) {
  testing::TempDir dir;
  disk::WriteDisk(FullDisk(), dir.path());
  for (auto _ : state) {
    StudentData data;
    FolderDisk disk(dir.path(), dir.path());
    disk.Open();
    LoadedFiles loaded;
    benchmark::DoNotOptimize(disk.ReadFile("FICGEST.DAT", kRosterRecords * kRecordSize));
    for (int n = 1; n <= 40; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "ELEV%02d.DAT", n);
      LoadStudent(data, disk.ReadFile(name, kResultFileRecords * kRecordSize), loaded);
    }
    benchmark::DoNotOptimize(data.students.data());
  }
}
BENCHMARK(DecodeFromFiles)->Unit(benchmark::kMicrosecond);

// The whole command: confirmation, prompt, one pass over the disk, sort, sample.
void LoadFilesCommand(benchmark::State& state) {
  testing::TestApp t;
  // Run for ever, the command must not keep every screen and delay it saw.
  t.terminal.keep_screens = false;
  t.clock.keep_delays = false;
  t.app.selection.sample_switch = true;
  disk::WriteDisk(FullDisk(), t.dir.path());
  t.terminal.Type({' ', key::kEsc});
  LoadFiles(t.app);
  for (auto _ : state) {
    t.terminal.Type({key::kEnter, ' ', key::kEsc});
    LoadFiles(t.app);
  }
  if (t.app.data.count() != 40) state.SkipWithError("the disk did not load");
  // The peak memory of the process: it stays the same however many iterations ran.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(LoadFilesCommand)->Unit(benchmark::kMicrosecond);

// A disk named on the command line: looked at when the program starts, then loaded.
void NamedDiskLoading(benchmark::State& state, const std::string& path) {
  const std::optional<Mtools> mtools = FindMtools();
  std::size_t students = 0;
  for (auto _ : state) {
    auto made = CourseDiskOfArgument(path, mtools);
    auto* disk = std::get_if<std::unique_ptr<Disk>>(&made);
    if (disk == nullptr || (*disk)->Open()) {
      state.SkipWithError("the disk cannot be read");
      return;
    }
    StudentData data;
    LoadedFiles loaded;
    PassOverDisk(data, **disk, loaded);
    (*disk)->Close();
    students = data.count();
  }
  if (students != 40) state.SkipWithError("the disk did not load");
}

void FolderDiskLoading(benchmark::State& state) {
  testing::TempDir dir;
  disk::WriteDisk(FullDisk(), dir.path());
  NamedDiskLoading(state, dir.path());
}
BENCHMARK(FolderDiskLoading)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ImageDiskLoading(benchmark::State& state) {
  testing::TempDir dir;
  const std::string folder = dir.File("files");
  disk::WriteDisk(FullDisk(), folder + "/");
  const std::string image = dir.File("disk.img");
  if (!testing::MakeFatImage(folder, image, 12)) {
    state.SkipWithError("mkfs.fat and mtools are needed");
    return;
  }
  // Last written an hour ago, as a trainer's images are (one just written is listed again
  // at its loading).
  std::filesystem::last_write_time(
      image, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  NamedDiskLoading(state, image);
}
BENCHMARK(ImageDiskLoading)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The program itself, from its start to its end, exporting the disk to CSV files.
void ProgramExport(benchmark::State& state, const std::string& disk) {
  testing::TempDir dir;
  const std::vector<std::string> argv = {TAVIRO_BINARY, "--export", dir.File("course.csv"), disk};
  for (auto _ : state) {
    const ChildResult run = RunChild(argv, {}, 4096);
    if (run.exit_status != 0) {
      state.SkipWithError("the export failed");
      return;
    }
  }
}
void ProgramExportFolder(benchmark::State& state) {
  ProgramExport(state, std::string(TAVIRO_DEMO_DIR) + "/disk1");
}
void ProgramExportImage(benchmark::State& state) {
  ProgramExport(state, std::string(TAVIRO_DEMO_DIR) + "/disk1.img");
}
BENCHMARK(ProgramExportFolder)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ProgramExportImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace taviro

int main(int argc, char** argv) {
  taviro::bench::KeepUserSettingsAway();
  return taviro::bench::SideBySideMain(argc, argv);
}
