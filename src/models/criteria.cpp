/*
 * Tests students against a Selection, and sets and words its intervals, by following the member
 * pointers held in the criteria table. Bounds are kept as bytes with the entry's offset taken off,
 * and the texts add it back. SetRange checks bounds as typed before StoredBound narrows them.
 */
#include "models/criteria.hpp"

#include "codepage/cp850.hpp"

namespace taviro {

const Criterion* CriterionOfItem(int item) {
  if (item < 1 || item > static_cast<int>(std::size(kCriteria))) return nullptr;
  return &kCriteria[static_cast<std::size_t>(item - 1)];
}

int ItemOfCriterion(const Criterion& criterion) {
  // Pointer arithmetic: the argument must be an element of kCriteria itself, not a copy.
  return static_cast<int>(&criterion - kCriteria) + 1;
}

const IntervalCriterion* IntervalCriterionOf(Range Selection::*range) {
  for (const Criterion& criterion : kCriteria) {
    // The kind is tested first because entries of other kinds carry a null range, which a null
    // argument would equal.
    if (criterion.kind == CriterionKind::kInterval && criterion.interval.range == range) {
      return &criterion.interval;
    }
  }
  return nullptr;
}

bool MatchesCriteria(const Selection& selection, const Student& student) {
  // Switch and name entries set no condition here; both ends of an interval are included.
  for (const Criterion& criterion : kCriteria) {
    if (criterion.kind == CriterionKind::kSex) {
      if (selection.sex != kAnySex && selection.sex != student.sex) return false;
    } else if (criterion.kind == CriterionKind::kInterval) {
      const Range& range = selection.*criterion.interval.range;
      const std::uint8_t value = student.*criterion.interval.value;
      if (value < range.lo || value > range.hi) return false;
    }
  }
  return true;
}

bool PassesFilter(const Selection& selection, const Student& student) {
  return selection.filter == kNoFilter || TestsDone(student) >= selection.filter;
}

bool InSample(const Selection& selection, const Student& student) {
  return selection.sample_count != 0 && MatchesCriteria(selection, student) &&
         PassesFilter(selection, student);
}

// With an offset of 1900, 1962 is stored as 62. Nothing is checked here: the cast wraps modulo
// 256, so 1899 would become 255.
std::uint8_t StoredBound(const IntervalCriterion& criterion, long typed) {
  return static_cast<std::uint8_t>(typed - criterion.offset);
}

Range WidestRange(const IntervalCriterion& criterion) {
  return {StoredBound(criterion, criterion.lowest), StoredBound(criterion, criterion.highest)};
}

bool SetRange(Selection& selection, const IntervalCriterion& criterion, long lower, long upper) {
  // With lower no greater than upper, one test against each limit is enough to keep both bounds
  // inside.
  if (lower < criterion.lowest || upper > criterion.highest || lower > upper) return false;
  selection.*criterion.range = {StoredBound(criterion, lower), StoredBound(criterion, upper)};
  return true;
}

std::string BoundsText(const Range& range, const IntervalCriterion& criterion) {
  return std::to_string(range.lo + criterion.offset) + ".." +
         std::to_string(range.hi + criterion.offset);
}

std::string RangeText(const Range& range, const IntervalCriterion& criterion) {
  return range.lo == range.hi ? std::to_string(range.lo + criterion.offset)
                              : BoundsText(range, criterion);
}

std::string DescribedRange(const Range& range, const IntervalCriterion& criterion) {
  const std::string lower = std::to_string(range.lo + criterion.offset);
  if (range.lo == range.hi) return lower;
  // Only the accented word goes through Cp: the rest is ASCII, the same in CP850.
  return "de " + lower + Cp(" à ") + std::to_string(range.hi + criterion.offset);
}

std::string DescribedValue(const Selection& selection, const Criterion& criterion) {
  switch (criterion.kind) {
    case CriterionKind::kSex:
      return SexLabel(selection.sex);
    case CriterionKind::kInterval:
      return DescribedRange(selection.*criterion.interval.range, criterion.interval);
    // Switches and the name give an empty text.
    default:
      return {};
  }
}

}  // namespace taviro
