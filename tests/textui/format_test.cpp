/*
 * Pins down how numbers and text are fitted into fixed-width fields: rounding, alignment and what
 * happens when the content is too wide. Numbers that do not fit turn into stars, while text that
 * does not fit comes back whole.
 */
#include "textui/format.hpp"

#include <gtest/gtest.h>

namespace taviro {
namespace {

// The expected text is exactly as wide as the mask, blanks included.
struct MaskCase {
  double value;
  const char* mask;
  const char* expected;
};

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, FormatsRoundedRightAlignedOrStars) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(FormatMask(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
}

// Whether a number fits is decided after rounding: 99.95 under ##.# becomes 100.0, which needs
// three digits before the point, so each # turns into a star and the point stays.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(
        // 7 and 12.25 under every mask; halves go away from zero (printf would give 12.2).
        MaskCase{7, "##", " 7"}, MaskCase{12.25, "##", "12"}, MaskCase{7, "###", "  7"},
        MaskCase{12.25, "###", " 12"}, MaskCase{7, "#####", "    7"},
        MaskCase{12.25, "#####", "   12"}, MaskCase{7, "##.#", " 7.0"},
        MaskCase{12.25, "##.#", "12.3"}, MaskCase{9.25, "##.#", " 9.3"},
        MaskCase{160.5, "###", "161"}, MaskCase{85.5, "###", " 86"}, MaskCase{0.25, "##.#", " 0.3"},
        MaskCase{0, "##.#", " 0.0"},
        // Overflow: the rounded number no longer fits.
        MaskCase{99.49, "##", "99"}, MaskCase{99.5, "##", "**"}, MaskCase{999.49, "###", "999"},
        MaskCase{999.5, "###", "***"}, MaskCase{99999.5, "#####", "*****"},
        MaskCase{99.94, "##.#", "99.9"}, MaskCase{99.95, "##.#", "**.*"},
        MaskCase{100, "##", "**"}));

// Width 5 leaves three blanks around "ab": one before, two after.
TEST(CentreTest, PutsTheOddBlankAfterAndLeavesLongTextAlone) {
  EXPECT_EQ(Centre("ab", 5), " ab  ");
  EXPECT_EQ(Centre("ab", 6), "  ab  ");
  EXPECT_EQ(Centre("abcdef", 6), "abcdef");
  EXPECT_EQ(Centre("abcdefg", 6), "abcdefg");
}

TEST(PadTest, PadsOnTheRequestedSideOnly) {
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeft("abcde", 4), "abcde");
}

// Rounding half to even would give 2 and -2 for the first two.
TEST(RoundTest, HalvesGoAwayFromZero) {
  EXPECT_EQ(RoundToLong(2.5), 3);
  EXPECT_EQ(RoundToLong(-2.5), -3);
  EXPECT_EQ(RoundToLong(2.49), 2);
}

}  // namespace
}  // namespace taviro
