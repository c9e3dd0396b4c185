/*
 * Tests how a PC text attribute becomes what a terminal can show. A colour mode is chosen from the
 * terminal's abilities, the attribute is turned into a pair number and style flags for that mode,
 * and the pair number is turned back into colours in ANSI order. Without colour, the flags alone
 * carry the attribute.
 */
#include "platform/terminal/colour_map.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace taviro {
namespace {

TEST(ColourMapTest, ModeFollowsWhatTheTerminalOffers) {
  EXPECT_EQ(ChooseColourMode(true, 256, 65536, false), ColourMode::kSixteen);
  EXPECT_EQ(ChooseColourMode(true, 16, 256, false), ColourMode::kSixteen);
  EXPECT_EQ(ChooseColourMode(true, 8, 64, false), ColourMode::kEight);
  // 16 colours but too few pairs for all 128 combinations: bold brights instead.
  EXPECT_EQ(ChooseColourMode(true, 256, 64, false), ColourMode::kEight);
  // Eight foregrounds on eight backgrounds need 64 pairs, so 63 is one too few.
  EXPECT_EQ(ChooseColourMode(true, 8, 63, false), ColourMode::kMonochrome);
  EXPECT_EQ(ChooseColourMode(false, 0, 0, false), ColourMode::kMonochrome);
  EXPECT_EQ(ChooseColourMode(true, 256, 65536, true), ColourMode::kMonochrome);  // NO_COLOR
}

// The swap exchanges bits 0 and 2 and keeps green and brightness: 3 (011) becomes 6 (110), and 11
// becomes 14.
TEST(ColourMapTest, PcOrderBecomesAnsiOrderBySwappingRedAndBlue) {
  // black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), ansi[pc]) << "PC colour " << pc;
}

struct StyleCase {
  ColourMode mode;
  std::uint8_t attr;
  // Foreground, then background, in ANSI numbers and not the attribute's PC numbers.
  PairColours colours;
  bool bold;
  bool blink;
};

class ColourStyleTest : public ::testing::TestWithParam<StyleCase> {};

// The pair is checked by the colours it stands for, so these cases do not fix its number.
TEST_P(ColourStyleTest, ShowsTheAttributesColours) {
  const StyleCase& c = GetParam();
  const CellStyle style = StyleOfAttribute(c.mode, c.attr);
  EXPECT_EQ(ColoursOfPair(c.mode, style.pair), c.colours);
  EXPECT_EQ(style.bold, c.bold);
  EXPECT_EQ(style.blink, c.blink);
  EXPECT_FALSE(style.reverse);
  EXPECT_FALSE(style.underline);
}

// With eight colours, brightness moves from the foreground number to bold. In 0x1E the foreground
// 14 is ANSI 11, shown as 3 with bold, and the background 1 is ANSI 4. The top bit is blink, so
// 0xDF has background 5, not 13.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ColourStyleTest,
    ::testing::Values(
        // White on black, light cyan, cyan, white on cyan, red on light grey, and the
        // pager's blinking white on magenta (the program's colour set).
        StyleCase{ColourMode::kSixteen, 0x0F, {15, 0}, false, false},
        StyleCase{ColourMode::kSixteen, 0x0B, {14, 0}, false, false},
        StyleCase{ColourMode::kSixteen, 0x03, {6, 0}, false, false},
        StyleCase{ColourMode::kSixteen, 0x3F, {15, 6}, false, false},
        StyleCase{ColourMode::kSixteen, 0x74, {1, 7}, false, false},
        StyleCase{ColourMode::kSixteen, 0xDF, {15, 5}, false, true},
        StyleCase{ColourMode::kEight, 0x0F, {7, 0}, true, false},
        StyleCase{ColourMode::kEight, 0x0B, {6, 0}, true, false},
        StyleCase{ColourMode::kEight, 0x74, {1, 7}, false, false},
        StyleCase{ColourMode::kEight, 0xDF, {7, 5}, true, true},
        StyleCase{ColourMode::kEight, 0x1E, {3, 4}, true, false}));

// Numbering pairs straight from the colours would give 7 here, so this pair is an exception to
// keep.
TEST(ColourMapTest, LightGreyOnBlackIsPairZero) {
  for (const ColourMode mode : {ColourMode::kEight, ColourMode::kSixteen}) {
    EXPECT_EQ(StyleOfAttribute(mode, 0x07).pair, 0);
    EXPECT_EQ(ColoursOfPair(mode, 0), (PairColours{7, 0}));
  }
}

TEST(ColourMapTest, EveryCombinationHasItsOwnPair) {
  for (const ColourMode mode : {ColourMode::kEight, ColourMode::kSixteen}) {
    const int foregrounds = mode == ColourMode::kSixteen ? 16 : 8;
    std::set<int> pairs;
    std::set<std::pair<int, int>> colours;
    for (int attr = 0; attr < 0x80; ++attr) {
      // With eight colours, a bright foreground shares the pair of its dark one and differs by
      // bold alone.
      if ((attr & 0x0F) >= foregrounds) continue;
      const int pair = StyleOfAttribute(mode, static_cast<std::uint8_t>(attr)).pair;
      ASSERT_GE(pair, 0);
      ASSERT_LT(pair, PairCount(mode));
      pairs.insert(pair);
      const PairColours c = ColoursOfPair(mode, pair);
      colours.insert({c.foreground, c.background});
    }
    // As each pair lies below PairCount, this many distinct ones leave no number unused.
    EXPECT_EQ(static_cast<int>(pairs.size()), PairCount(mode));
    EXPECT_EQ(static_cast<int>(colours.size()), PairCount(mode));
  }
}

TEST(ColourMapTest, MonochromeUsesVideoAttributes) {
  struct Case {
    std::uint8_t attr;
    // The values below are pair, bold, blink, reverse and underline, in that order.
    CellStyle style;
  };
  // The program's monochrome set: normal, bright, reverse, underline, blinking reverse.
  const Case cases[] = {
      {0x07, {0, false, false, false, false}}, {0x0F, {0, true, false, false, false}},
      {0x70, {0, false, false, true, false}},  {0x01, {0, false, false, false, true}},
      {0xF0, {0, false, true, true, false}},   {0x3F, {0, true, false, true, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleOfAttribute(ColourMode::kMonochrome, c.attr), c.style)
        << "attribute " << static_cast<int>(c.attr);
  }
  EXPECT_EQ(PairCount(ColourMode::kMonochrome), 0);
}

}  // namespace
}  // namespace taviro
