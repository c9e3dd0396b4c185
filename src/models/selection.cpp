/*
 * Searches kSexChoices by menu item or by criterion byte, falling back to any.
 */
#include "models/selection.hpp"

#include "codepage/cp850.hpp"

namespace taviro {

char SexOfItem(int item) {
  if (item < 1 || item > static_cast<int>(std::size(kSexChoices))) return kAnySex;
  return kSexChoices[static_cast<std::size_t>(item - 1)].sex;
}

std::string SexLabel(char sex) {
  for (const SexChoice& choice : kSexChoices) {
    if (choice.sex == sex) return Cp(choice.label);
  }
  // Recurses only once, because kSexChoices has an entry for kAnySex.
  return SexLabel(kAnySex);
}

}  // namespace taviro
