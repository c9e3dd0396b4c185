/*
 * Turns a text description of a student disk into the binary files the program reads: one roster
 * and one result file per student. ParseDisk gathers lines into a block per student; when the
 * block ends, Finish expands its trends, encodes it once as a check and adds it to the Disk.
 * WriteDisk then encodes the students again and writes them. Values that do not fit raise
 * DiskError, which Finish turns into a DescriptionError with a line number. The order of kShapes
 * ties the parts together, as sessions, trends and the counts in ProgressMismatches are all
 * indexed by it.
 */
#include "disk_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "codepage/cp850.hpp"
#include "models/student.hpp"

namespace taviro::disk {

namespace {

// ---------------------------------------------------------------------------------
// Byte layout of the files, written out here on its own (see the header).

constexpr std::size_t kRecordBytes = 128;
constexpr std::size_t kRosterBytes = 2 * kRecordBytes;
// 1664 bytes. The last F session, the 69th, takes bytes 1662 and 1663, so the areas below fill the
// file to its end.
constexpr std::size_t kResultBytes = 13 * kRecordBytes;

// Where session 1 of each series starts, the bytes a session takes and how many
// sessions the area holds.
struct Layout {
  // Used in error messages only.
  const char* series;
  // Offset from the start of the file, counted from 0; the sums below are written as whole records
  // plus the offset within the record.
  std::size_t first;
  std::size_t step;
  // Keeps an area from running into the next one; raising it would overwrite a neighbour or pass
  // the end of the file.
  std::size_t room;
};
// The 25th session starts at 180 + 24 * 8 = 372 and ends before series A, which begins at 381.
constexpr Layout kT{"T", 128 + 52, 8, 25};
constexpr Layout kA{"A", 2 * 128 + 125, 5, 26};
constexpr Layout kB{"B", 4 * 128 + 122, 4, 63};
constexpr Layout kC{"C", 7 * 128, 3, 40};
constexpr Layout kD{"D", 7 * 128 + 122, 2, 59};
constexpr Layout kE{"E", 8 * 128 + 115, 5, 28};
constexpr Layout kF{"F", 10 * 128 + 110, 4, 69};
// Offset 886, right where the 63 sessions of B end (634 + 63 * 4); the ten bytes stop at 895, just
// before series C at 896.
constexpr std::size_t kCErrorsAt = 6 * 128 + 118;  // five 16-bit counts
// Offset 1136, the first byte after the 59 sessions of D (1018 + 59 * 2).
constexpr std::size_t kToleranceAt = 8 * 128 + 112;

// A file image of fixed size, filled with zeros, so bytes that are not set stay 0. The setters
// check the value but not the offset, which callers must keep inside the buffer.
class Bytes {
 public:
  explicit Bytes(std::size_t size) : bytes_(size, 0) {}

  void Byte(std::size_t at, int value, const char* what) {
    if (value < 0 || value > 255) Fail(what, value, 255);
    bytes_[at] = static_cast<std::uint8_t>(value);
  }
  // A byte that holds the value plus 32.
  void Plus32(std::size_t at, int value, const char* what) {
    // The limit is 223 because 223 + 32 = 255, the most a byte holds.
    if (value < 0 || value > 223) Fail(what, value, 223);
    bytes_[at] = static_cast<std::uint8_t>(value + 32);
  }
  // High byte first.
  void Word(std::size_t at, int value, const char* what) {
    if (value < 0 || value > 65535) Fail(what, value, 65535);
    // 300 becomes the bytes 1 and 44.
    bytes_[at] = static_cast<std::uint8_t>(value / 256);
    bytes_[at + 1] = static_cast<std::uint8_t>(value % 256);
  }
  // Pads with spaces up to the width and refuses longer text instead of cutting it. The length is
  // in bytes, so the text must already be in the one-byte code page.
  void Text(std::size_t at, const std::string& text, std::size_t width, const char* what) {
    if (text.size() > width) {
      throw DiskError(std::string(what) + " \"" + text + "\" is longer than " +
                      std::to_string(width) + " characters");
    }
    for (std::size_t k = 0; k < width; ++k) {
      bytes_[at + k] = static_cast<std::uint8_t>(k < text.size() ? text[k] : ' ');
    }
  }
  // Moves the buffer out, so this has to be the last call on the object.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  [[noreturn]] static void Fail(const char* what, int value, int max) {
    throw DiskError(std::string(what) + " " + std::to_string(value) + " is not in 0.." +
                    std::to_string(max));
  }
  std::vector<std::uint8_t> bytes_;
};

template <typename Session>
void CheckRoom(const Layout& layout, const std::vector<Session>& sessions) {
  // Has to run before a series is written: the offsets are computed from the session's index and
  // nothing later stops them from leaving the area.
  if (sessions.size() > layout.room) {
    throw DiskError(std::string("series ") + layout.series + " has " +
                    std::to_string(sessions.size()) + " sessions; its area holds " +
                    std::to_string(layout.room));
  }
}

// Takes an index from 0: the third A session, k = 2, starts at 381 + 5 * 2 = 391.
std::size_t At(const Layout& layout, std::size_t k) {
  return layout.first + layout.step * k;
}

}  // namespace

// The count stands as text in the second record, aligned to the left: 7 gives "7" and a space, 42
// gives "4" and "2". The other bytes stay 0.
std::vector<std::uint8_t> EncodeRoster(int count) {
  if (count < 0 || count > 99) throw DiskError("roster " + std::to_string(count) + " is not 0..99");
  Bytes out(kRosterBytes);
  if (count < 10) {
    out.Byte(129, '0' + count, "roster digit");
    out.Byte(130, ' ', "roster digit");
  } else {
    out.Byte(129, '0' + count / 10, "roster digit");
    out.Byte(130, '0' + count % 10, "roster digit");
  }
  return out.Take();
}

// Builds the complete file image and throws DiskError at the first value or series that does not
// fit. It touches no file, which lets Finish use it purely as a check. The student's file number
// is not part of the image.
std::vector<std::uint8_t> EncodeResultFile(const StudentFile& s) {
  Bytes out(kResultBytes);
  // The first record stays zero; the identity starts with the second one. Surname and first name
  // take 15 bytes each, 128..142 and 143..157, directly followed by the sex at 158.
  out.Text(128, s.surname, 15, "surname");
  out.Text(143, s.first_name, 15, "first name");
  out.Byte(158, static_cast<unsigned char>(s.sex), "sex");
  // The year goes to one of two places, and the one not chosen keeps its 0.
  out.Byte(s.birth_year_at_160 ? 160 : 159, s.birth_year, "birth year");
  out.Plus32(162, s.csp, "csp");
  out.Plus32(166, s.school_level, "school level");
  out.Byte(169, s.no_results ? 255 : 0, "marker");
  out.Byte(172, s.half_plan, "half-plan");
  out.Byte(174, s.last_series, "last series");
  out.Byte(176, s.plan, "plan");

  CheckRoom(kT, s.t);
  for (std::size_t k = 0; k < s.t.size(); ++k) {
    // Offsets 3 and 7 of the eight bytes are not written: the weighting is at 0, the speed at 1
    // and 2, the comprehension at 4, the efficiency at 5 and 6.
    const std::size_t at = At(kT, k);
    out.Byte(at, s.t[k].weighting, "T weighting");
    out.Word(at + 1, s.t[k].speed, "T speed");
    out.Byte(at + 4, s.t[k].comprehension, "T comprehension");
    out.Word(at + 5, s.t[k].efficiency, "T efficiency");
  }
  CheckRoom(kA, s.a);
  for (std::size_t k = 0; k < s.a.size(); ++k) {
    out.Byte(At(kA, k), s.a[k].speed, "A speed");
    // Within one A session the two values are stored differently: the speed as it is, the score
    // plus 32.
    out.Plus32(At(kA, k) + 3, s.a[k].score, "A score");
  }
  CheckRoom(kB, s.b);
  for (std::size_t k = 0; k < s.b.size(); ++k) out.Word(At(kB, k), s.b[k], "B speed");
  CheckRoom(kC, s.c);
  // The counts belong to the series as a whole, so they are written even when there are no C
  // sessions.
  for (std::size_t k = 0; k < s.c_errors.size(); ++k) {
    out.Word(kCErrorsAt + 2 * k, s.c_errors[k], "C error count");
  }
  for (std::size_t k = 0; k < s.c.size(); ++k) {
    out.Plus32(At(kC, k), s.c[k].speed, "C speed");
    out.Byte(At(kC, k) + 2, s.c[k].errors, "C errors");
  }
  CheckRoom(kD, s.d);
  for (std::size_t k = 0; k < s.d.size(); ++k) out.Word(At(kD, k), s.d[k], "D percentage");
  CheckRoom(kE, s.e);
  // Also written when the student has no E sessions.
  out.Byte(kToleranceAt, s.spelling_tolerance ? 'T' : 'S', "tolerance");
  for (std::size_t k = 0; k < s.e.size(); ++k) {
    out.Byte(At(kE, k), s.e[k].score, "E score");
    out.Byte(At(kE, k) + 2, s.e[k].author_percentage, "E % auteur");
  }
  CheckRoom(kF, s.f);
  for (std::size_t k = 0; k < s.f.size(); ++k) out.Word(At(kF, k), s.f[k], "F speed");
  return out.Take();
}

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing before the test matters: data may still be buffered, and a failure to flush it shows
  // only once the file is closed.
  out.close();
  if (!out) throw DiskError("cannot write " + path.string());
}

// Two digits with a leading zero: 3 gives ELEV03.DAT.
std::string ResultFileName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "ELEV%02d.DAT", number);
  return name;
}

}  // namespace

// Replaces the disk in the directory. The order matters: the check for a foreign disk comes before
// anything is created, and the file numbers are checked before the roster is written or a result
// file removed. A failure further on can leave some files written and others not.
void WriteDisk(const Disk& disk, const std::string& directory) {
  const std::filesystem::path dir(directory);
  // Stale result files of an earlier description are removed below, so a directory
  // holding a disk that the writer did not write itself is never touched.
  const std::filesystem::path marker = dir / ".mkdisk";
  if (std::filesystem::exists(dir / "FICGEST.DAT") && !std::filesystem::exists(marker)) {
    throw DiskError(directory + " holds a disk that mkdisk did not write: not overwritten");
  }
  std::filesystem::create_directories(dir);
  // Written ahead of the roster, so a run that breaks off later still leaves a directory that the
  // next run accepts.
  std::ofstream(marker) << "written by mkdisk\n";
  // The parser checks the numbers too, but a Disk can also be filled in by hand without it.
  std::set<int> numbers;
  for (const StudentFile& s : disk.students) {
    if (s.number < 1 || s.number > 40) {
      throw DiskError("file number " + std::to_string(s.number) + " is not 1..40");
    }
    if (!numbers.insert(s.number).second) {
      throw DiskError("file number " + std::to_string(s.number) + " is used twice");
    }
  }
  WriteFile(dir / "FICGEST.DAT", EncodeRoster(disk.RosterCount()));
  for (int n = 1; n <= 40; ++n) {
    // Removing a file that does not exist is not an error, so there is no need to test for it
    // first.
    if (numbers.count(n) == 0) std::filesystem::remove(dir / ResultFileName(n));
  }
  for (const StudentFile& s : disk.students) {
    WriteFile(dir / ResultFileName(s.number), EncodeResultFile(s));
  }
}

// ---------------------------------------------------------------------------------
// The text format.

namespace {

std::string_view Trim(std::string_view text) {
  // The carriage return counts as blank so that descriptions with CRLF line ends read the same.
  // The result is a view into the caller's text and must not outlive it.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Drops a comment: "#" at the start of the line or after a blank.
std::string_view StripComment(std::string_view line) {
  for (std::size_t k = 0; k < line.size(); ++k) {
    // A "#" inside a word is kept, so "A#1" stays whole. The test for k == 0 comes first because
    // there is no character before it to look at.
    if (line[k] == '#' && (k == 0 || line[k - 1] == ' ' || line[k - 1] == '\t')) {
      return line.substr(0, k);
    }
  }
  return line;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t k = 0;
  while (k < text.size()) {
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    const std::size_t start = k;
    while (k < text.size() && text[k] != ' ' && text[k] != '\t') ++k;
    // Blanks at the end of the text would otherwise add an empty word.
    if (k > start) words.push_back(text.substr(start, k - start));
  }
  return words;
}

// One series: the letter, its values per session, and how to build a session.
struct SeriesShape {
  char letter;
  // The number that SessionCount takes and that the file stores as the last series; it is not the
  // position in kShapes.
  int series_index;         // in the result files' order: A 1, D 2, E 3, B 4, C 5, F 6, T 7
  // Its length is also the number of values a session must have. Sessions given one by one are not
  // held to these limits but to those of the encoder.
  std::vector<int> maxima;  // per value, for the generated sessions
};

// The order T, A, B, C, D, E, F is also that of the arrays in Block and of the sizes in
// ProgressMismatches; change them together.
const SeriesShape kShapes[] = {
    {'T', 7, {255, 65535, 100, 65535}},  // weighting/speed/comprehension/efficiency
    {'A', 1, {255, 100}},                // speed/score
    {'B', 4, {65535}},                   // speed
    {'C', 5, {223, 255}},                // speed/errors
    {'D', 2, {100}},                     // percentage
    {'E', 3, {100, 100}},                // score/% auteur
    {'F', 6, {65535}},                   // speed
};

// Returns a pointer into kShapes itself, from which ParseSeriesLine works out the index. The match
// is case-sensitive, and anything but a single known letter gives null.
const SeriesShape* ShapeOf(std::string_view word) {
  if (word.size() != 1) return nullptr;
  for (const SeriesShape& shape : kShapes) {
    if (shape.letter == word[0]) return &shape;
  }
  return nullptr;
}

using Values = std::vector<int>;

// Sessions not yet placed in the student: explicit lists, or a trend whose length comes
// from the progress lines, which may follow it.
struct Trend {
  Values from;
  Values to;
  int jitter_percent = 0;
};

struct Block {
  StudentFile file;
  // The line of "student", reported for errors that concern the block as a whole.
  int line = 0;
  std::array<std::vector<Values>, 7> sessions;  // indexed by position in kShapes
  std::array<std::optional<Trend>, 7> trends;
};

// Carries the number of the line being read, so that the checks can report it without being passed
// it; ParseDisk makes a new one per line.
class Parser {
 public:
  explicit Parser(int line) : line_(line) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw DescriptionError(line_, message);
  }

  int Number(std::string_view word, int lo, int hi, const char* what) const {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "12a" fails, as do an empty word and a number too large
    // for an int.
    if (ec != std::errc{} || end != word.data() + word.size()) {
      Fail(std::string(what) + ": \"" + std::string(word) + "\" is not a number");
    }
    if (value < lo || value > hi) {
      Fail(std::string(what) + " " + std::to_string(value) + " is not in " + std::to_string(lo) +
           ".." + std::to_string(hi));
    }
    return value;
  }

  // "v/v/v" with exactly the shape's count of values.
  Values Session(std::string_view word, const SeriesShape& shape) const {
    Values values;
    std::size_t start = 0;
    for (;;) {
      const std::size_t slash = word.find('/', start);
      const std::string_view part = word.substr(
          start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      // Only the widest range is checked here; tighter ones, such as 255 for an A speed, are left
      // to the encoder in Finish. An empty part, as in "4//40", fails as not a number.
      values.push_back(Number(part, 0, 65535, "session value"));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    if (values.size() != shape.maxima.size()) {
      Fail(std::string("a session of series ") + shape.letter + " has " +
           std::to_string(shape.maxima.size()) + " values separated by '/', not \"" +
           std::string(word) + "\"");
    }
    return values;
  }

 private:
  int line_;
};

int RoundHalfAway(double v) {
  // The cast drops the fraction, so half is added away from zero first: 2.5 gives 3 and -2.5 gives
  // -3.
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// The n sessions of a trend: straight from the first to the last values, each value
// moved by a fixed pattern of up to jitter_percent of itself.
std::vector<Values> Generate(const Trend& trend, const SeriesShape& shape, int n) {
  std::vector<Values> sessions;
  for (int k = 0; k < n; ++k) {
    Values v(trend.from.size());
    for (std::size_t j = 0; j < v.size(); ++j) {
      // A single session takes the first values; the formula would divide by zero.
      const double t = n == 1 ? 0.0 : static_cast<double>(k) / (n - 1);
      // From 4 to 10 in five sessions gives 4, 5.5, 7, 8.5 and 10 before rounding.
      double value = trend.from[j] + (trend.to[j] - trend.from[j]) * t;
      // -1 to 1 in a pattern that does not repeat within the 28 sessions of an area.
      const int step = static_cast<int>((k * 5 + static_cast<int>(j) * 3) % 11) - 5;
      // The step runs from -5 to 5, so dividing by 5 gives the share of the full jitter: 70 with a
      // jitter of 20 and step 5 becomes 84, with step -5 it becomes 56.
      value += value * trend.jitter_percent / 100.0 * step / 5.0;
      v[j] = std::clamp(RoundHalfAway(value), 0, shape.maxima[j]);
    }
    sessions.push_back(std::move(v));
  }
  return sessions;
}

// Runs when the next "student" line or the end of the text closes the block, the first moment at
// which the progress fields are final. The student is moved into the disk, so the block must not
// be used afterwards.
void Finish(Block& block, Disk& disk) {
  StudentFile& s = block.file;
  // One of the two names is enough.
  if (s.surname.empty() && s.first_name.empty()) {
    throw DescriptionError(block.line, "student without a name");
  }
  for (std::size_t k = 0; k < std::size(kShapes); ++k) {
    const SeriesShape& shape = kShapes[k];
    if (block.trends[k]) {
      // The length comes from the student's progress; a negative count is taken as no sessions.
      const int n =
          std::max(0, SessionCount(shape.series_index, s.plan, s.half_plan, s.last_series));
      block.sessions[k] = Generate(*block.trends[k], shape, n);
    }
    for (const Values& v : block.sessions[k]) {
      // The positions in v follow the order of values noted in kShapes.
      switch (shape.letter) {
        case 'T':
          s.t.push_back({v[0], v[1], v[2], v[3]});
          break;
        case 'A':
          s.a.push_back({v[0], v[1]});
          break;
        case 'B':
          s.b.push_back(v[0]);
          break;
        case 'C':
          s.c.push_back({v[0], v[1]});
          break;
        case 'D':
          s.d.push_back(v[0]);
          break;
        case 'E':
          s.e.push_back({v[0], v[1]});
          break;
        case 'F':
          s.f.push_back(v[0]);
          break;
      }
    }
  }
  try {
    // The result is thrown away; the call is made for its checks. "C 300/1" passes as a number but
    // fails here, as a C speed may not exceed 223, and the error is given the line of "student".
    EncodeResultFile(s);  // the ranges and the rooms of the areas
  } catch (const DiskError& e) {
    throw DescriptionError(block.line,
                           std::string(e.what()) + " (student " + std::to_string(s.number) + ")");
  }
  disk.students.push_back(std::move(s));
}

// One line of a description: its words, the first its keyword.
struct Line {
  // A reference, so the Parser has to outlive the Line; the views likewise point into the text
  // given to ParseDisk.
  const Parser& p;
  std::vector<std::string_view> words;
  std::string_view keyword;
  // Kept in one piece for names, which may contain blanks, as in "Jean Luc".
  std::string_view rest;  // what follows the keyword

  // The keyword's only value.
  std::string_view One(const char* what) const {
    // The keyword counts as a word, hence two.
    if (words.size() != 2) p.Fail(std::string(what) + " takes one value");
    return words[1];
  }
};

// The sessions of a series: given one by one, or spread from the first to the last.
void ParseSeriesLine(const Line& line, const SeriesShape& shape, Block& block) {
  const Parser& p = line.p;
  const std::vector<std::string_view>& words = line.words;
  // The index is the distance from the start of the table, so shape must refer to an element of
  // kShapes and not to a copy.
  const std::size_t k = static_cast<std::size_t>(&shape - kShapes);
  if (words.size() >= 2 && words[1] == "from") {
    // A trend stands alone: it can follow neither a list nor another trend of the same series.
    if (!block.sessions[k].empty() || block.trends[k]) {
      p.Fail(std::string("series ") + shape.letter + " is already given");
    }
    // Five words without jitter, seven with it. The count is tested first, so that words[3] and
    // words[5] exist when they are looked at.
    if (!(words.size() == 5 || words.size() == 7) || words[3] != "to" ||
        (words.size() == 7 && words[5] != "jitter")) {
      p.Fail(std::string(line.keyword) + " from V/V to V/V [jitter PERCENT]");
    }
    Trend trend{p.Session(words[2], shape), p.Session(words[4], shape), 0};
    if (words.size() == 7) trend.jitter_percent = p.Number(words[6], 0, 50, "jitter");
    block.trends[k] = std::move(trend);
  } else {
    // Lists may go on over several lines and add up, but not after a trend, whose generated
    // sessions would replace them.
    if (block.trends[k]) p.Fail(std::string("series ") + shape.letter + " is already given");
    for (std::size_t w = 1; w < words.size(); ++w) {
      block.sessions[k].push_back(p.Session(words[w], shape));
    }
  }
}

// A line of a student's block: his identity and progress, the series C error counts or a
// series' sessions.
void ParseStudentLine(const Line& line, Block& block) {
  const Parser& p = line.p;
  const std::string_view keyword = line.keyword;
  StudentFile& s = block.file;
  if (keyword == "name" || keyword == "first") {
    // Converted before the length is checked, because the limit is in bytes of the file: "è" takes
    // two bytes in UTF-8 but one in code page 850.
    std::string name = Cp(line.rest);
    if (name.size() > 15) p.Fail(std::string(keyword) + " is longer than 15 characters");
    (keyword == "name" ? s.surname : s.first_name) = std::move(name);
  } else if (keyword == "sex") {
    const std::string_view v = line.One("sex");
    if (v != "M" && v != "F") p.Fail("sex is M or F");
    s.sex = v[0];
  } else if (keyword == "born") {
    // Stored as an offset in one byte, which gives the range: 1900 is 0 and 2155 is 255.
    s.birth_year = p.Number(line.One("born"), 1900, 2155, "born") - 1900;
  } else if (keyword == "csp") {
    // Stored plus 32, so 223 is the most that fits.
    s.csp = p.Number(line.One("csp"), 0, 223, "csp");
  } else if (keyword == "level") {
    s.school_level = p.Number(line.One("level"), 0, 223, "level");
  } else if (keyword == "plan") {
    s.plan = p.Number(line.One("plan"), 0, 255, "plan");
  } else if (keyword == "half") {
    s.half_plan = p.Number(line.One("half"), 0, 255, "half");
  } else if (keyword == "last") {
    const std::string_view v = line.One("last");
    if (v == "none") {
      s.last_series = 0;
    } else if (const SeriesShape* shape = ShapeOf(v)) {
      s.last_series = shape->series_index;
    } else {
      p.Fail("last is a series letter (A, D, E, B, C, F, T) or none");
    }
  } else if (keyword == "tolerance") {
    const std::string_view v = line.One("tolerance");
    if (v != "yes" && v != "no") p.Fail("tolerance is yes or no");
    s.spelling_tolerance = v == "yes";
  } else if (keyword == "noresults") {
    if (line.words.size() != 1) p.Fail("noresults takes no value");
    s.no_results = true;
  } else if (keyword == "errors") {
    // Six words: the keyword and its five counts.
    if (line.words.size() != 6) p.Fail("errors takes five counts");
    for (std::size_t k = 0; k < 5; ++k) {
      s.c_errors[k] = p.Number(line.words[k + 1], 0, 65535, "errors");
    }
  } else if (const SeriesShape* shape = ShapeOf(keyword)) {
    ParseSeriesLine(line, *shape, block);
  } else {
    p.Fail("unknown keyword \"" + std::string(keyword) + "\"");
  }
}

// The disk so far: the students' blocks, one under way, the file numbers taken.
struct DiskParse {
  Disk disk;
  std::optional<Block> block;
  std::set<int> numbers;
  // One more than the number of the latest student, not the lowest free one: after "student 3" a
  // bare "student" is 4.
  int next_number = 1;

  // "student [NUMBER]": the block before it ends, a new one begins.
  void StartStudent(const Line& line, int line_number) {
    const Parser& p = line.p;
    // Closes the earlier block before the new line is checked, so its errors come first and with
    // its own line.
    if (block) Finish(*block, disk);
    block.emplace();
    block->line = line_number;
    if (line.words.size() > 2) p.Fail("student takes at most a file number");
    block->file.number =
        line.words.size() == 2 ? p.Number(line.words[1], 1, 40, "file number") : next_number;
    // Caught here, with the line, rather than when the disk is written.
    if (block->file.number > 40) p.Fail("the student after number 40 would be number 41");
    if (!numbers.insert(block->file.number).second) {
      p.Fail("file number " + std::to_string(block->file.number) + " is used twice");
    }
    next_number = block->file.number + 1;
  }
};

}  // namespace

Disk ParseDisk(std::string_view text) {
  DiskParse parse;
  int line_number = 0;
  std::size_t pos = 0;
  // With <= a last line without a newline is read as well. Text that ends in a newline gives one
  // more, empty line, which is skipped, and empty text gives a disk without students.
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view text_line = Trim(StripComment(text.substr(pos, end - pos)));
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers in errors match the text.
    ++line_number;
    if (text_line.empty()) continue;

    const Parser p(line_number);
    Line line{p, Words(text_line), {}, {}};
    // The line is not blank at this point, so there is at least one word.
    line.keyword = line.words[0];
    line.rest = Trim(text_line.substr(line.keyword.size()));
    // Accepted anywhere, even inside a student's block, which it does not end; a later one
    // replaces an earlier one.
    if (line.keyword == "roster") {
      parse.disk.roster_count = p.Number(line.One("roster"), 0, 99, "roster");
    } else if (line.keyword == "student") {
      parse.StartStudent(line, line_number);
    } else if (!parse.block) {
      p.Fail("\"" + std::string(line.keyword) + "\" before the first \"student\" line");
    } else {
      ParseStudentLine(line, *parse.block);
    }
  }
  // No "student" line follows the last block, so it is closed here.
  if (parse.block) Finish(*parse.block, parse.disk);
  return std::move(parse.disk);
}

// Compares the sessions given with the number that each student's progress calls for. Differences
// are returned as notes, not thrown, so a disk that disagrees with its progress can still be
// written.
std::vector<std::string> ProgressMismatches(const Disk& disk) {
  std::vector<std::string> notes;
  for (const StudentFile& s : disk.students) {
    // Students marked as having no results are left out, whatever their progress says.
    if (s.no_results) continue;
    // In the order of kShapes, since both are read with the same index.
    const std::size_t sizes[] = {s.t.size(), s.a.size(), s.b.size(), s.c.size(),
                                 s.d.size(), s.e.size(), s.f.size()};
    for (std::size_t k = 0; k < std::size(kShapes); ++k) {
      const int n =
          std::max(0, SessionCount(kShapes[k].series_index, s.plan, s.half_plan, s.last_series));
      if (static_cast<std::size_t>(n) != sizes[k]) {
        notes.push_back("student " + std::to_string(s.number) + ", series " + kShapes[k].letter +
                        ": " + std::to_string(sizes[k]) + " sessions given, the progress reads " +
                        std::to_string(n));
      }
    }
  }
  return notes;
}

}  // namespace taviro::disk
