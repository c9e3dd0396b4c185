/*
 * Fills the colour table for each display mode and checks ten colours against fixed attribute
 * bytes. SetColourTable reads ui.monochrome, so the flag has to be set before the call.
 */
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TestApp;

TEST(ColourTableTest, MonochromeTerminalsGetTheMonochromeSet) {
  // The ten colours of the course's program: the colour set and the monochrome set.
  struct Case {
    Colour colour;
    std::uint8_t in_colour;
    std::uint8_t monochrome;
  };
  // In a text-mode attribute the high four bits are the background and the low four the
  // foreground, so 0x70 is 0x07 reversed. Each pair differs, so an entry left over from the
  // monochrome pass would fail in the colour pass.
  const Case cases[] = {
      {Colour::kText, 0x0F, 0x07},        {Colour::kEmphasis, 0x0B, 0x0F},
      {Colour::kFrame, 0x03, 0x07},       {Colour::kTitle, 0x3F, 0x70},
      {Colour::kCurrentItem, 0x0F, 0x70}, {Colour::kSelectLetter, 0x74, 0x01},
      {Colour::kPagerMark, 0xDF, 0xF0},   {Colour::kMenu, 0x70, 0x07},
      {Colour::kMessage, 0x3F, 0x70},     {Colour::kChosenAnswer, 0x0F, 0x07},
  };
  TestApp t(false);
  for (const bool monochrome : {true, false}) {
    t.app.ui.monochrome = monochrome;
    SetColourTable(t.app.ui);
    for (const Case& c : cases) {
      EXPECT_EQ(t.Attr(c.colour), monochrome ? c.monochrome : c.in_colour)
          << "colour " << static_cast<int>(c.colour) << (monochrome ? " monochrome" : "");
    }
  }
}

}  // namespace
}  // namespace taviro
