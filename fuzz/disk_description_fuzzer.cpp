// Fuzzes mkdisk's parser of disk descriptions: a description it accepts is a disk it
// can write, and the program reads back what was described.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "disk_writer.hpp"
#include "fuzz_check.hpp"
#include "models/result_file.hpp"
#include "models/student.hpp"

// Takes a description from text to bytes and back: it is parsed, the roster and each student's
// file are encoded, and the program's own decoders read them again for comparison. A
// DescriptionError ends the run as an expected refusal, provided it names a line; once a
// description is accepted, a DiskError is a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  using fuzz::Check;
  disk::Disk parsed;
  try {
    parsed = disk::ParseDisk(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const disk::DescriptionError& e) {
    Check(e.line >= 1, "an error names a line");
    return 0;
  }
  Check(parsed.RosterCount() >= 0 && parsed.RosterCount() <= 99, "a roster of 0 to 99");
  const auto roster = DecodeRoster(disk::EncodeRoster(parsed.RosterCount()));
  Check(roster == parsed.RosterCount(), "the roster reads back");
  std::set<int> numbers;
  for (const disk::StudentFile& s : parsed.students) {
    Check(s.number >= 1 && s.number <= 40, "a file number of 1 to 40");
    // insert gives false for a number already in the set, so a second student numbered 7 fails
    // here.
    Check(numbers.insert(s.number).second, "each file number once");
    Check(s.surname.size() <= 15 && s.first_name.size() <= 15, "names of 15 bytes at most");
    std::vector<std::uint8_t> bytes;
    try {
      bytes = disk::EncodeResultFile(s);
    } catch (const disk::DiskError&) {
      Check(false, "an accepted student can be written");
    }
    Check(bytes.size() == 13 * 128, "a result file of 13 records");
    const auto student = DecodeResultFile(bytes);
    Check(student.has_value(), "the program reads the student back");
    // The surname starts at byte 0 and the first name at byte 15; only as many bytes as were
    // described are compared.
    Check(student->name.substr(0, s.surname.size()) == s.surname &&
              student->name.substr(15, s.first_name.size()) == s.first_name,
          "with the names described");
  }
  return 0;
}
