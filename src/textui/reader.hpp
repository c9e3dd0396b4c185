// Number readers: a prompt, an editing field just after it, bounds and a start value.
// Input that is not a number in range is refused with the bell and edited again.
#pragma once

#include <cstdint>
#include <string>

namespace taviro {

struct Ui;

struct NumberField {
  std::string prompt;  // CP850
  int row = 1;
  int col = 1;
  int width = 2;
  std::uint8_t prompt_attr = 0x07;
  std::uint8_t field_attr = 0x07;
};

template <typename T>
struct ReadResult {
  T value{};
  bool escaped = false;
};

ReadResult<long> ReadInteger(Ui& ui, const NumberField& field, long lowest, long highest,
                             long start);
ReadResult<unsigned long> ReadUnsigned(Ui& ui, const NumberField& field, unsigned long lowest,
                                       unsigned long highest, unsigned long start);
// The field first shows start with `decimals` decimals.
ReadResult<double> ReadReal(Ui& ui, const NumberField& field, double lowest, double highest,
                            double start, int decimals);

}  // namespace taviro
