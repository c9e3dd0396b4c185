/*
 * Gives the sex labels, whose twelfth byte (M, F or a blank) MatchesCriteria reads as the code.
 */
#include "sample/selection.hpp"

#include "textui/cp850.hpp"

namespace taviro {

std::string SexLabel(int item) {
  switch (item) {
    case 1:
      return Cp("masculin   M");
    case 2:
      return Cp("féminin    F");
    default:
      return Cp("indifférent ");
  }
}

}  // namespace taviro
