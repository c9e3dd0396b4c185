/*
 * Builds a measure's name from its catalogue entry, and finds a number by rebuilding each name in
 * turn.
 */
#include "models/catalogue.hpp"

#include "codepage/letter_case.hpp"

namespace taviro {

std::string MeasureName(const MeasureEntry& measure) {
  std::string_view label = measure.menu_label;
  // "Série T : vitesse" leaves "vitesse"; a label without " : " stays whole, its padding left to
  // Trimmed.
  if (const std::size_t colon = label.rfind(" : "); colon != std::string_view::npos) {
    label.remove_prefix(colon + 3);
  }
  return std::string(1, SeriesLetter(measure.series)) + ":" + std::string(Trimmed(label));
}

int MeasureNumberOfName(std::string_view name) {
  if (name.empty()) return 0;
  std::string wanted(name);
  // Only the letter is folded: "t:vitesse" gives 1, "T:Vitesse" gives 0.
  if (wanted[0] >= 'a' && wanted[0] <= 'z') wanted[0] = static_cast<char>(wanted[0] - 'a' + 'A');
  for (int number = 1; number <= kMeasureCount; ++number) {
    if (MeasureName(MeasureOf(number)) == wanted) return number;
  }
  return 0;
}

}  // namespace taviro
