#include "models/result_file.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace taviro {

namespace {

constexpr std::size_t kRecord = 128;

// Offsets in the result file.
constexpr std::size_t kName = 128;  // 30 bytes: surname 15, first name 15
constexpr std::size_t kNameLength = 30;
constexpr std::size_t kSex = 158;
constexpr std::size_t kBirthYear = 159;
constexpr std::size_t kBirthYearAlternative = 160;  // used when 159 is 0
constexpr std::size_t kCsp = 162;                   // +32
constexpr std::size_t kSchoolLevel = 166;           // +32
constexpr std::size_t kNoResultsMarker = 169;
constexpr std::uint8_t kNoResults = 255;
constexpr std::size_t kHalfPlan = 172;
constexpr std::size_t kLastSeries = 174;
constexpr std::size_t kPlan = 176;
constexpr std::size_t kErrorCounts = 886;  // five 16-bit counts of series C
constexpr std::size_t kToleranceMarker = 1136;
constexpr std::uint8_t kNoTolerance = 'S';

class FileBytes {
 public:
  explicit FileBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // A read of whole records succeeds only when every byte of them is in the file.
  bool CanRead(std::size_t first_record, std::size_t records) const {
    return bytes_.size() >= (first_record + records) * kRecord;
  }
  std::uint8_t Byte(std::size_t offset) const { return bytes_[offset]; }
  // Stored value plus 32; a stored byte below 32 wraps round.
  std::uint8_t Plus32(std::size_t offset) const {
    return static_cast<std::uint8_t>(bytes_[offset] - 32u);
  }
  // High byte first.
  std::uint16_t Word(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes_[offset] * 256u + bytes_[offset + 1]);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// One series area: the records read with it, where session 1 starts, the bytes between
// sessions, how many sessions fit before the next area or the end of the records, and
// how its bytes become the student's sessions.
struct Area {
  Series series;
  std::size_t first_record;
  std::size_t records;
  std::size_t start;
  std::size_t stride;
  int room;
  // Reads the session that starts at the offset and appends it to the student's list.
  void (*read_session)(const FileBytes& file, std::size_t at, Student& s);
  // Before the first session: what the area holds besides its sessions.
  void (*read_extra)(const FileBytes& file, Student& s) = nullptr;
  // Series T: the records are read even when no test has been done.
  bool read_without_sessions = false;
};

// In the order the areas are read.
constexpr Area kAreas[] = {
    {Series::kT, 1, 2, 180, 8, 25,
     [](const FileBytes& file, std::size_t at, Student& s) {
       SessionT t;
       t.speed = file.Word(at + 1);
       t.comprehension = file.Byte(at + 4);
       t.efficiency = file.Word(at + 5);
       t.weighted_efficiency = WeightedEfficiency(t.efficiency, file.Byte(at));
       s.results_t.push_back(t);
     },
     nullptr, true},
    {Series::kA, 2, 2, 381, 5, 26,
     [](const FileBytes& file, std::size_t at, Student& s) {
       s.results_a.push_back({file.Byte(at), file.Plus32(at + 3)});
     }},
    {Series::kB, 4, 3, 634, 4, 63,
     [](const FileBytes& file, std::size_t at, Student& s) {
       s.results_b.push_back({file.Word(at)});
     }},
    {Series::kC, 6, 2, 896, 3, 40,
     [](const FileBytes& file, std::size_t at, Student& s) {
       s.results_c->first_result.push_back({file.Plus32(at), file.Byte(at + 2)});
     },
     [](const FileBytes& file, Student& s) {
       SeriesCBlock& c = s.results_c.emplace();
       c.not_seen = file.Word(kErrorCounts);
       c.same_beginning = file.Word(kErrorCounts + 2);
       c.same_middle = file.Word(kErrorCounts + 4);
       c.same_end = file.Word(kErrorCounts + 6);
       c.no_resemblance = file.Word(kErrorCounts + 8);
     }},
    {Series::kD, 7, 2, 1018, 2, 59,
     [](const FileBytes& file, std::size_t at, Student& s) {
       s.results_d.push_back({file.Word(at)});
     }},
    {Series::kE, 8, 2, 1139, 5, 28,
     [](const FileBytes& file, std::size_t at, Student& s) {
       s.results_e.push_back({file.Byte(at), file.Byte(at + 2)});
     },
     [](const FileBytes& file, Student& s) {
       s.spelling_tolerance = file.Byte(kToleranceMarker) != kNoTolerance;
     }},
    {Series::kF, 10, 3, 1390, 4, 69,
     // The speed is stored in 16 bits; only its low byte is kept.
     [](const FileBytes& file, std::size_t at, Student& s) {
       s.results_f.push_back({file.Byte(at + 1)});
     }},
};

// Sessions of the area's series the student has done, limited to the area's room.
int SessionsToRead(const Area& area, const Student& s) {
  const int n = SessionCount(SeriesIndex(area.series), s.plan, s.half_plan, s.last_series);
  return std::min(n, area.room);
}

std::size_t SessionStart(const Area& area, int i) {
  return area.start + area.stride * static_cast<std::size_t>(i - 1);
}

// The student's list of the sessions of series S (series C: once its block is made).
template <Series S>
auto& SessionList(Student& s) {
  if constexpr (S == Series::kT) return s.results_t;
  if constexpr (S == Series::kA) return s.results_a;
  if constexpr (S == Series::kB) return s.results_b;
  if constexpr (S == Series::kC) return s.results_c->first_result;
  if constexpr (S == Series::kD) return s.results_d;
  if constexpr (S == Series::kE) return s.results_e;
  if constexpr (S == Series::kF) return s.results_f;
}

// Reads area A of kAreas into the student; false when the file is too short for it. The
// area is a constant here: its readers are called directly, and inlined.
template <std::size_t A>
bool ReadArea(const FileBytes& file, Student& s) {
  constexpr const Area& area = kAreas[A];
  const int n = SessionsToRead(area, s);
  if (n < 1 && !area.read_without_sessions) return true;
  if (!file.CanRead(area.first_record, area.records)) return false;
  if (n < 1) return true;
  if constexpr (constexpr auto read_extra = area.read_extra; read_extra != nullptr) {
    read_extra(file, s);
  }
  SessionList<area.series>(s).reserve(static_cast<std::size_t>(n));
  constexpr auto read_session = area.read_session;
  for (int i = 1; i <= n; ++i) read_session(file, SessionStart(area, i), s);
  return true;
}

// The identity and progress of record 1.
Student ReadIdentity(std::span<const std::uint8_t> bytes, const FileBytes& file) {
  Student s;
  s.name.assign(reinterpret_cast<const char*>(bytes.data() + kName), kNameLength);
  s.sex = static_cast<char>(file.Byte(kSex));
  s.birth_year =
      file.Byte(kBirthYear) != 0 ? file.Byte(kBirthYear) : file.Byte(kBirthYearAlternative);
  s.csp = file.Plus32(kCsp);
  s.school_level = file.Plus32(kSchoolLevel);
  s.half_plan = file.Byte(kHalfPlan);
  s.last_series = file.Byte(kLastSeries);
  s.plan = file.Byte(kPlan);
  return s;
}

}  // namespace

std::optional<int> DecodeRoster(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRosterRecords * kRecord) return std::nullopt;
  const int first = bytes[129] - 48;
  if (bytes[130] == ' ') return first;
  return 10 * first + (bytes[130] - 48);
}

std::variant<Student, ResultFileRefusal> DecodeResultFileWithReason(
    std::span<const std::uint8_t> bytes) {
  const FileBytes file(bytes);
  if (!file.CanRead(1, 1)) return ResultFileRefusal::kTooShort;
  const std::uint8_t sex = file.Byte(kSex);
  if (sex == 0 || sex == ' ') return ResultFileRefusal::kNoStudent;
  Student s = ReadIdentity(bytes, file);
  if (file.Byte(kNoResultsMarker) == kNoResults) return s;

  const bool whole = [&]<std::size_t... A>(std::index_sequence<A...>) {
    return (ReadArea<A>(file, s) && ...);
  }
  (std::make_index_sequence<std::size(kAreas)>());
  if (!whole) return ResultFileRefusal::kTooShort;
  return s;
}

std::optional<Student> DecodeResultFile(std::span<const std::uint8_t> bytes) {
  auto decoded = DecodeResultFileWithReason(bytes);
  if (Student* student = std::get_if<Student>(&decoded)) return std::move(*student);
  return std::nullopt;
}

}  // namespace taviro
