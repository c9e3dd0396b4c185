#include "models/selection.hpp"

#include "codepage/cp850.hpp"

namespace taviro {

char SexOfItem(int item) {
  switch (item) {
    case 1:
      return 'M';
    case 2:
      return 'F';
    default:
      return kAnySex;
  }
}

std::string SexLabel(char sex) {
  switch (sex) {
    case 'M':
      return Cp("masculin   ");
    case 'F':
      return Cp("féminin    ");
    default:
      return Cp("indifférent");
  }
}

}  // namespace taviro
