/*
 * Holds a colour and a monochrome attribute for each named colour and copies the set that suits
 * the terminal into the Ui's table.
 */
#include "dialogs/colours.hpp"

namespace taviro {

namespace {

struct ColourValues {
  Colour colour;
  std::uint8_t in_colour;   // the colour set
  std::uint8_t monochrome;  // the monochrome set
};

constexpr ColourValues kColourSets[] = {
    {Colour::kText, 0x0F, 0x07},        {Colour::kEmphasis, 0x0B, 0x0F},
    {Colour::kFrame, 0x03, 0x07},       {Colour::kTitle, 0x3F, 0x70},
    {Colour::kCurrentItem, 0x0F, 0x70}, {Colour::kSelectLetter, 0x74, 0x01},
    {Colour::kPagerMark, 0xDF, 0xF0},   {Colour::kMenu, 0x70, 0x07},
    {Colour::kMessage, 0x3F, 0x70},     {Colour::kChosenAnswer, 0x0F, 0x07},
};

}  // namespace

void SetColourTable(Ui& ui) {
  for (const ColourValues& values : kColourSets) {
    // The enumerator's value is the index, so the order of kColourSets is free; entry 0 is left
    // untouched because the enumerators start at 1.
    ui.colours[static_cast<std::size_t>(values.colour)] =
        ui.monochrome ? values.monochrome : values.in_colour;
  }
}

}  // namespace taviro
