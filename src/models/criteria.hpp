// The selection criteria, one entry each in the order of the criteria menu: the menu
// and the criteria screen, the sample building and the sample description all read
// them. A criterion is its entry and the Selection field it sets.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "models/selection.hpp"
#include "models/student.hpp"

namespace taviro {

// What a criterion holds, and so how the screen reads it and the sample uses it.
enum class CriterionKind {
  kSwitch,    // OUI or NON
  kName,      // the chosen name, picked in the roster name table
  kSex,       // one of kSexChoices
  kInterval,  // a value or an interval of one of the student's bytes
};

// An interval criterion as the user types and sees it: the stored bounds plus `offset`
// (the years of birth are stored minus 1900), from `lowest` to `highest`, in a field of
// `digits` characters. A student matches when his byte lies in the range.
struct IntervalCriterion {
  Range Selection::*range = nullptr;
  std::uint8_t Student::*value = nullptr;
  int lowest = 0;
  int highest = 0;
  int offset = 0;
  int digits = 0;
};

struct Criterion {
  std::string_view text;  // UTF-8, its item in the criteria menu
  CriterionKind kind;
  bool Selection::*switch_on = nullptr;  // kSwitch
  IntervalCriterion interval = {};       // kInterval
  // UTF-8: its line in the sample description, which says nothing of it when empty.
  std::string_view description_label = {};
};

// Item n of the criteria menu is entry n - 1.
inline constexpr Criterion kCriteria[] = {
    {"Choix d'un individu", CriterionKind::kSwitch, &Selection::individual_switch},
    {"Nom / Prénom", CriterionKind::kName},
    {"Choix d'un échantillon", CriterionKind::kSwitch, &Selection::sample_switch},
    {"Sexe", CriterionKind::kSex, nullptr, {}, "Sexe :"},
    {"Année de naissance",
     CriterionKind::kInterval,
     nullptr,
     {&Selection::year, &Student::birth_year, kBirthYearBase, kBirthYearBase + 255, kBirthYearBase,
      4},
     "Année de naissance :"},
    {"CSP",
     CriterionKind::kInterval,
     nullptr,
     {&Selection::csp, &Student::csp, 1, 9, 0, 2},
     "CSP  :"},
    {"Niveau scolaire",
     CriterionKind::kInterval,
     nullptr,
     {&Selection::level, &Student::school_level, 1, 5, 0, 2},
     "Niveau scolaire :"},
};

// The entry of item 1 to std::size(kCriteria) of the criteria menu, or nullptr.
const Criterion* CriterionOfItem(int item);
// The item of the criteria menu that shows the entry.
int ItemOfCriterion(const Criterion& criterion);
// The interval criterion that sets the range, or nullptr.
const IntervalCriterion* IntervalCriterionOf(Range Selection::*range);

// Whether the student matches the sex and interval criteria.
bool MatchesCriteria(const Selection& selection, const Student& student);
// Whether the advancement filter admits the student: no filter, or he has done as many T
// tests.
bool PassesFilter(const Selection& selection, const Student& student);
// Whether the student is one of the sample's: there is a sample, he matches the criteria
// and the advancement filter admits him, as BuildSample admits him.
bool InSample(const Selection& selection, const Student& student);

// The stored value of a bound as typed.
std::uint8_t StoredBound(const IntervalCriterion& criterion, long typed);
// Every value the criterion takes, stored.
Range WidestRange(const IntervalCriterion& criterion);
// Sets the range from bounds as typed (a single value: both the same); false, leaving it,
// when one is outside the criterion's bounds or the lower is above the upper.
bool SetRange(Selection& selection, const IntervalCriterion& criterion, long lower, long upper);

// How a range reads, as typed (CP850): both bounds, "1950..1990"; one value alone when
// they are equal, "1962"; and as the sample description says it, "de 1950 à 1990".
std::string BoundsText(const Range& range, const IntervalCriterion& criterion);
std::string RangeText(const Range& range, const IntervalCriterion& criterion);
std::string DescribedRange(const Range& range, const IntervalCriterion& criterion);
// The criterion's value as the sample description shows it (CP850).
std::string DescribedValue(const Selection& selection, const Criterion& criterion);

}  // namespace taviro
