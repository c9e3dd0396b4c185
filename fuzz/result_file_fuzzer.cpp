// Fuzzes the result file decoder (ELEVnn.DAT) with whole or broken files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.hpp"
#include "models/result_file.hpp"
#include "models/student.hpp"

namespace taviro {
namespace {

using fuzz::Check;

constexpr std::size_t kRecord = 128;
constexpr std::size_t kFileSize = kResultFileRecords * kRecord;

// The sessions each series' area holds in the file, in the order of kAllSeries: a
// decoded list longer than that was read from another area or past the records.
constexpr std::array<std::size_t, kSeriesCount> kAreaRoom{25, 26, 63, 40, 59, 28, 69};

void CheckStudent(const Student& s, std::span<const std::uint8_t> bytes) {
  Check(bytes.size() >= 2 * kRecord, "a student needs the whole identity record");
  Check(s.name.size() == 30, "the name is 30 bytes");
  Check(s.name == std::string(bytes.begin() + 128, bytes.begin() + 158),
        "the name is bytes 128 to 157");
  Check(s.sex != 0 && s.sex != ' ', "a student has a sex byte");
  Check(Surname(s.name).size() <= 15 && FirstName(s.name).size() <= 15,
        "the name's parts are at most 15 bytes");
  Check(DisplayName(s.name).size() <= 31, "the shown name is at most 31 bytes");
  for (std::size_t i = 0; i < kAllSeries.size(); ++i) {
    Check(s.Sessions(kAllSeries[i]) <= kAreaRoom[i], "no more sessions than the area holds");
  }
  Check(!s.results_c || !s.results_c->first_result.empty(),
        "the series C block exists only with a session");
  Check(!s.results_e.empty() || s.spelling_tolerance,
        "without series E sessions the tolerance stays");
  Check(TestsDone(s) >= 0, "the tests done are counted from 0");
  if (bytes[169] == 255) {
    for (const Series series : kAllSeries) {
      Check(s.Sessions(series) == 0, "the no-results marker leaves every list empty");
    }
  }
}

}  // namespace
}  // namespace taviro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto student = DecodeResultFile(bytes);
  if (student) CheckStudent(*student, bytes);

  // The loading reads the thirteen records only: what lies past them changes nothing.
  if (size > kFileSize) {
    Check(DecodeResultFile(bytes.first(kFileSize)) == student, "bytes past the records are unread");
  }
  // One byte more can make a short file whole, never change what a shorter one gave.
  if (size > 0) {
    const auto shorter = DecodeResultFile(bytes.first(size - 1));
    Check(!shorter || shorter == student, "a longer file keeps what its start gave");
  }
  return 0;
}
