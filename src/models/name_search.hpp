// A student named as a user types the name (surname then first name): the letter case,
// the accents and runs of blanks do not matter. The command line finds its --student
// this way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "models/student.hpp"

namespace taviro {

struct NameSearch {
  // The students the name names, one a distinct 30-byte name, in load order: one is the
  // student (the first of that name, as the criteria screen finds him), more is ambiguous.
  std::vector<std::size_t> named;
  // When none: the students whose names come nearest, nearest first (at most three).
  std::vector<std::size_t> nearest;
};

NameSearch SearchStudent(const StudentData& data, std::string_view cp850_name);

}  // namespace taviro
