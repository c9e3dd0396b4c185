/*
 * Turns numbers into fixed-width text through masks such as "##.#", and pads or centres text to a
 * width. Masked numbers are first rounded to a whole count of the last shown decimal, and the
 * digits are then cut from that integer, so no second rounding can occur. Widths are counted in
 * bytes, so text must have one byte per character.
 */
#include "textui/format.hpp"

#include <cmath>
#include <string>

namespace taviro {

double RoundHalfAway(double value) {
  return std::round(value);
}  // std::round: halves away

long RoundToLong(double value) {
  return std::lround(value);
}

namespace {

long long PowerOfTen(int decimals) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return scale;
}

}  // namespace

double MaskedNumber::Value() const {
  // Undoes the scaling: 123 units with one decimal give 12.3.
  return static_cast<double>(units) / static_cast<double>(PowerOfTen(decimals));
}

MaskedNumber RoundForMask(double value, std::string_view mask) {
  const auto point = mask.find('.');
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  // Rounded once, at the last shown decimal, so that 12.25 gives 12.3.
  const long long magnitude =
      std::llround(std::fabs(value) * static_cast<double>(PowerOfTen(decimals)));
  return {value < 0 ? -magnitude : magnitude, decimals};
}

std::string FormatMask(double value, std::string_view mask) {
  const auto point = mask.find('.');
  const int int_positions = static_cast<int>(point == std::string_view::npos ? mask.size() : point);
  const MaskedNumber rounded = RoundForMask(value, mask);
  const int decimals = rounded.decimals;
  const long long scale = PowerOfTen(decimals);
  const long long scaled = rounded.units < 0 ? -rounded.units : rounded.units;
  std::string digits = std::to_string(scaled / scale);
  // The sign depends on the rounded number: -0.04 in "##.#" shows as 0.0 without a minus.
  if (value < 0 && scaled != 0) digits.insert(0, "-");

  // The minus sign takes one of the integer positions. A number that does not fit turns each #
  // into a star and keeps the point: 123.4 in "##.#" gives "**.*".
  if (static_cast<int>(digits.size()) > int_positions) {
    std::string stars(mask);
    for (char& c : stars) {
      if (c == '#') c = '*';
    }
    return stars;
  }
  std::string text =
      std::string(static_cast<std::size_t>(int_positions) - digits.size(), ' ') + digits;
  if (decimals > 0) {
    std::string frac = std::to_string(scaled % scale);
    // Restores the leading zeros lost in the remainder: 12.05 with two decimals leaves 5, which
    // must read "05".
    frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
    text += "." + frac;
  }
  return text;
}

std::string Centre(std::string_view text, int width) {
  const int len = static_cast<int>(text.size());
  if (len >= width) return std::string(text);
  // An odd blank goes to the right: 4 characters in 9 get 2 before and 3 after. Text that is too
  // long comes back uncut.
  const int before = (width - len) / 2;
  return std::string(static_cast<std::size_t>(before), ' ') + std::string(text) +
         std::string(static_cast<std::size_t>(width - len - before), ' ');
}

std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) < width)
    out.append(static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view text, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) < width)
    out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

}  // namespace taviro
