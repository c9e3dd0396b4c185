#include "models/name_search.hpp"

#include <algorithm>
#include <numeric>

#include "codepage/letter_case.hpp"

namespace taviro {

namespace {

constexpr std::size_t kMostNearest = 3;

bool IsBlank(char c) {
  // The no-break space (255) is a blank too.
  return c == ' ' || c == '\t' || static_cast<std::uint8_t>(c) == 0xFF;
}

// The edit distance of two texts: letters added, removed or changed.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The name as it is compared (CP850): the plain capitals of its letters, each run of
// blanks one blank, none at either end.
std::string FoldedName(std::string_view cp850) {
  std::string folded;
  bool blank = false;
  for (const char c : cp850) {
    if (IsBlank(c)) {
      blank = !folded.empty();
      continue;
    }
    if (blank) folded += ' ';
    blank = false;
    folded += static_cast<char>(PlainUpperCp850(static_cast<std::uint8_t>(c)));
  }
  return folded;
}

}  // namespace

NameSearch SearchStudent(const StudentData& data, std::string_view cp850_name) {
  const std::string wanted = FoldedName(cp850_name);
  NameSearch search;
  std::vector<std::string> names;  // the distinct names met, as stored
  struct Candidate {
    std::size_t distance;
    std::size_t student;
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < data.students.size(); ++i) {
    const std::string& name = data.students[i].name;
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    const std::string folded = FoldedName(DisplayName(name));
    if (folded == wanted) search.named.push_back(i);
    // The surname alone counts too: a user often types only that.
    candidates.push_back(
        {std::min(Distance(wanted, folded), Distance(wanted, FoldedName(Surname(name)))), i});
  }
  if (!search.named.empty()) return search;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  for (std::size_t k = 0; k < candidates.size() && k < kMostNearest; ++k) {
    search.nearest.push_back(candidates[k].student);
  }
  return search;
}

}  // namespace taviro
