// How PC text attributes appear on a curses terminal: colour pairs, bold, blink. Pure
// functions; the screen painter sends each pair's two colours itself.
#pragma once

#include <cstdint>

namespace taviro {

enum class ColourMode {
  kMonochrome,  // no colours (or NO_COLOR): attributes become reverse, bold, underline
  kEight,       // 8 colours: bright foregrounds are bold
  kSixteen,     // 16 colours or more: bright foregrounds are colours 8-15
};

// From what the terminal offers. Fewer than 8 colours or 64 pairs is monochrome; 16
// colours need 128 pairs (8 backgrounds times 16 foregrounds).
ColourMode ChooseColourMode(bool has_colours, int colours, int colour_pairs, bool no_color);

// A PC colour number (0-15: black, blue, green, cyan, red, magenta, brown, light grey,
// then the bright ones) as an ANSI colour number: the red and blue bits swap.
int PcToAnsi(int pc_colour);

// Pairs the mode uses, pair 0 included (0, 64 or 128). Pair 0 is light grey on black.
int PairCount(ColourMode mode);

struct PairColours {
  int foreground = 7;  // ANSI numbers
  int background = 0;
  bool operator==(const PairColours&) const = default;
};
// The colours to give pair 1 .. PairCount(mode) - 1 (pair 0 too, for checking).
PairColours ColoursOfPair(ColourMode mode, int pair);

struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;    // monochrome only
  bool underline = false;  // monochrome only
  bool operator==(const CellStyle&) const = default;
};
// Low nibble foreground, bits 4-6 background, bit 7 blink. In monochrome a background
// shows as reverse video and foreground 1 on black as underline, as on a monochrome
// adapter.
CellStyle StyleOfAttribute(ColourMode mode, std::uint8_t attr);

}  // namespace taviro
