// Number masks, rounding, centring and padding.
#pragma once

#include <string>
#include <string_view>

namespace taviro {

// Rounds to the nearest whole number, halves away from zero.
double RoundHalfAway(double value);
long RoundToLong(double value);

// Formats a value with a mask of "#" digit positions and at most one ".": rounded to
// the mask's decimals (halves away from zero), right-aligned, "0" kept before the
// point; every "#" becomes "*" when the number does not fit.
std::string FormatMask(double value, std::string_view mask);

// A value rounded as FormatMask rounds it: a whole number of units of the mask's last
// decimal (halves away from zero), and how many decimals that is.
struct MaskedNumber {
  long long units = 0;
  int decimals = 0;

  double Value() const;
};
MaskedNumber RoundForMask(double value, std::string_view mask);

// (width - length) div 2 blanks before the text and the rest after; a text that is not
// shorter than width is returned unchanged.
std::string Centre(std::string_view text, int width);
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);

}  // namespace taviro
