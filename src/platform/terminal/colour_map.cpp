#include "platform/terminal/colour_map.hpp"

namespace taviro {

namespace {

int ForegroundCount(ColourMode mode) {
  return mode == ColourMode::kSixteen ? 16 : 8;
}

// PC foreground 7 (light grey) on black must be pair 0, which is not set by
// init_pair but by assume_default_colors. Flipping the low three foreground bits maps
// it there and keeps the numbering one-to-one.
int PairOf(ColourMode mode, int pc_foreground, int pc_background) {
  return pc_background * ForegroundCount(mode) + (pc_foreground ^ 7);
}

}  // namespace

ColourMode ChooseColourMode(bool has_colours, int colours, int colour_pairs, bool no_color) {
  if (!has_colours || no_color || colours < 8 || colour_pairs < 64) return ColourMode::kMonochrome;
  if (colours >= 16 && colour_pairs >= 128) return ColourMode::kSixteen;
  return ColourMode::kEight;
}

int PcToAnsi(int pc_colour) {
  return (pc_colour & 0x0A) | ((pc_colour & 1) << 2) | ((pc_colour & 4) >> 2);
}

int PairCount(ColourMode mode) {
  return mode == ColourMode::kMonochrome ? 0 : 8 * ForegroundCount(mode);
}

PairColours ColoursOfPair(ColourMode mode, int pair) {
  const int n = ForegroundCount(mode);
  return {PcToAnsi((pair % n) ^ 7), PcToAnsi(pair / n)};
}

CellStyle StyleOfAttribute(ColourMode mode, std::uint8_t attr) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (mode) {
    case ColourMode::kMonochrome:
      style.bold = (foreground & 8) != 0;
      style.reverse = background != 0;
      style.underline = background == 0 && (foreground & 7) == 1;
      break;
    case ColourMode::kEight:
      style.pair = PairOf(mode, foreground & 7, background);
      style.bold = (foreground & 8) != 0;
      break;
    case ColourMode::kSixteen:
      style.pair = PairOf(mode, foreground, background);
      break;
  }
  return style;
}

}  // namespace taviro
