#include "textui/reader.hpp"

#include "textui/ui.hpp"

namespace taviro {

// Stub: replaced by the number readers.
ReadResult<long> ReadInteger(Ui&, const NumberField&, long, long, long start) {
  return {start, true};
}
ReadResult<unsigned long> ReadUnsigned(Ui&, const NumberField&, unsigned long, unsigned long,
                                       unsigned long start) {
  return {start, true};
}
ReadResult<double> ReadReal(Ui&, const NumberField&, double, double, double start, int) {
  return {start, true};
}

}  // namespace taviro
