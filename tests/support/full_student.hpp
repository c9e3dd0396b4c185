// A student who has done much of the course: what the benchmarks and the tests of big
// disks write.
#pragma once

#include <string>

#include "codepage/cp850.hpp"
#include "disk_writer.hpp"

namespace taviro::testing {

// Student `index` with file number `number`, `tests` T tests done and two sessions a
// plan in each series A to F, every value a little above the one before.
inline disk::StudentFile FullStudent(int number, int index, int tests) {
  disk::StudentFile s;
  s.number = number;
  s.surname = Cp("Élève") + std::to_string(index);
  s.first_name = Cp("Prénom");
  s.sex = index % 2 ? 'M' : 'F';
  s.birth_year = 60 + index % 30;
  s.csp = 1 + index % 9;
  s.school_level = 1 + index % 5;
  s.plan = tests - 1;
  s.half_plan = 2;
  s.last_series = 6;
  s.spelling_tolerance = index % 3 != 0;
  for (int k = 0; k < tests; ++k) s.t.push_back({40 + k * 4, 15 + k * 3, 50 + k * 3, 80 + k * 12});
  for (int k = 0; k < 2 * tests; ++k) {
    s.a.push_back({3 + k / 3, 30 + k * 2});
    s.b.push_back(10 + k * 2);
    s.c.push_back({3 + k / 3, 15 - k / 2});
    s.d.push_back(40 + k * 2);
    s.e.push_back({20 + k * 3, 30 + k * 2});
    s.f.push_back(5 + k / 2);
  }
  s.c_errors = {12, 8, 6, 4, 5};
  return s;
}

}  // namespace taviro::testing
