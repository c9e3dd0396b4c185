// Building a sample over 280 students (seven full disks) who have all finished the
// course: every session of every series is summed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "models/sample.hpp"
#include "side_by_side.hpp"
#include "support/student_fixture.hpp"

namespace taviro {
namespace {

StudentData FullProgressStudents(int count) {
  StudentData data;
  for (int i = 0; i < count; ++i) {
    // 14 T tests and 28 sessions in each other series: more than the window holds.
    Student s = testing::MakeStudent("ELEVE" + std::to_string(i), 14, 28, i % 100);
    s.sex = i % 2 == 0 ? 'M' : 'F';
    s.spelling_tolerance = i % 3 != 0;
    data.students.push_back(std::move(s));
  }
  return data;
}

void BM_BuildSample(benchmark::State& state) {
  const StudentData data = FullProgressStudents(static_cast<int>(state.range(0)));
  Selection selection;
  selection.filter = static_cast<int>(state.range(1));
  for (auto _ : state) {
    BuildSample(selection, data);
    benchmark::DoNotOptimize(selection.totals);
  }
  state.counters["students"] = static_cast<double>(selection.sample_count);
}

BENCHMARK(BM_BuildSample)
    ->ArgNames({"students", "filter"})
    ->Args({280, kNoFilter})
    ->Args({280, 13})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace taviro

int main(int argc, char** argv) {
  return taviro::bench::SideBySideMain(argc, argv);
}
