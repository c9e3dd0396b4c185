// Students built field by field for the sample tests and the benchmark.
#pragma once

#include <string>
#include <string_view>

#include "models/student.hpp"

namespace taviro::testing {

// The 30-character name of a student record: surname and first name, 15 each.
inline std::string Name30(std::string_view surname, std::string_view first = "") {
  std::string name(surname.substr(0, 15));
  name.resize(15, ' ');
  name += first.substr(0, 15);
  name.resize(30, ' ');
  return name;
}

// A student who has done `tests` T tests and, in each series A to F, `sessions` sessions
// (two per plan begun by default). Progress fields agree with the default counts; every
// measure of session k holds k + offset.
inline Student MakeStudent(std::string_view surname, int tests, int sessions = -1, int offset = 0) {
  if (sessions < 0) sessions = 2 * tests;
  Student s;
  s.name = Name30(surname, "Jean");
  s.sex = 'M';
  s.birth_year = 70;
  s.csp = 3;
  s.school_level = 2;
  s.spelling_tolerance = true;
  // Ending a half-plan on series F: T counts plan + 1, each other series 2 per plan.
  s.plan = static_cast<std::uint8_t>(tests > 0 ? tests - 1 : 0);
  s.half_plan = static_cast<std::uint8_t>(tests > 0 ? 2 : 0);
  s.last_series = static_cast<std::uint8_t>(tests > 0 ? 6 : 0);
  for (int k = 1; k <= sessions; ++k) {
    const auto v8 = static_cast<std::uint8_t>(k + offset);
    const auto v16 = static_cast<std::uint16_t>(k + offset);
    s.results_a.push_back({v8, v8});
    s.results_b.push_back({v16});
    if (!s.results_c) s.results_c.emplace();
    s.results_c->first_result.push_back({v8, v8});
    s.results_d.push_back({v16});
    s.results_e.push_back({v8, v8});
    s.results_f.push_back({v8});
  }
  for (int k = 1; k <= tests; ++k) {
    const auto v8 = static_cast<std::uint8_t>(k + offset);
    const auto v16 = static_cast<std::uint16_t>(k + offset);
    s.results_t.push_back({v16, v8, v16, v16});
  }
  return s;
}

// A student with one session in every series, each field a distinct value.
inline Student EveryField() {
  Student s;
  s.results_t = {{250, 7, 300, 123}};
  s.results_a = {{9, 77}};
  s.results_b = {{410}};
  s.results_c = SeriesCBlock{};
  s.results_c->first_result = {{8, 3}};
  s.results_d = {{210}};
  s.results_e = {{66, 12}};
  s.results_f = {{14}};
  return s;
}

}  // namespace taviro::testing
