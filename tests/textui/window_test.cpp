/*
 * Tests a text screen whose rows and columns count from 1, with rectangles given as left, top,
 * right, bottom. The window tests go through Make, Display and EraseTop in that order and compare
 * copies of the whole screen, so a cell left behind by an erase shows up. The screen tests write
 * directly and read back with TextAt, which takes row, column and length.
 */
#include "textui/window.hpp"

#include <gtest/gtest.h>

#include "support/screen_assert.hpp"

namespace taviro {
namespace {

using testing::TextAt;

WindowLayout Layout(Rect rect, bool framed, std::uint8_t attr, std::string header = {}) {
  WindowLayout layout;
  layout.rect = rect;
  layout.framed = framed;
  layout.window_attr = layout.frame_attr = layout.header_attr = attr;
  layout.header = std::move(header);
  return layout;
}

TEST(WindowStackTest, NestedWindowsRestoreTheScreenAndTheCurrentWindow) {
  Screen screen;
  // Fills row 12, which both windows cover; on a blank row a missing restore would go unseen.
  screen.FastWrite(std::string(80, 'x'), 12, 1, 0x07);
  const ScreenCells before = screen.cells();
  WindowStack windows;

  const auto outer = windows.Make(Layout({10, 10, 40, 15}, true, 0x1F), kMenuFrame);
  ASSERT_TRUE(outer && windows.Display(screen, *outer));
  // The frame takes one cell on each side: 10..40 by 10..15 leaves 11..39 by 11..14.
  EXPECT_EQ(screen.window(), (Rect{11, 11, 39, 14}));
  EXPECT_EQ(screen.text_attr(), 0x1F);
  EXPECT_EQ(TextAt(screen, 12, 10, 3), "│  ");
  const ScreenCells with_outer = screen.cells();

  // Reaches column 60, past the outer window's edge at 40, so erasing it must bring back window
  // cells and bare x's alike.
  const auto inner = windows.Make(Layout({20, 12, 60, 13}, false, 0x2F), kMenuFrame);
  ASSERT_TRUE(inner && windows.Display(screen, *inner));
  EXPECT_EQ(screen.window(), (Rect{20, 12, 60, 13}));
  screen.WindowWrite("hello", 1, 1, 0x2F);
  EXPECT_EQ(TextAt(screen, 12, 20, 5), "hello");

  EXPECT_EQ(windows.EraseTop(screen), inner);
  EXPECT_EQ(screen.cells(), with_outer);
  EXPECT_EQ(screen.window(), (Rect{11, 11, 39, 14}));
  EXPECT_EQ(screen.text_attr(), 0x1F);

  EXPECT_EQ(windows.EraseTop(screen), outer);
  EXPECT_EQ(screen.cells(), before);
  EXPECT_EQ(screen.window(), kWholeScreen);
  EXPECT_FALSE(windows.EraseTop(screen).has_value());
}

TEST(WindowStackTest, UsesTheFrameSetCurrentWhenMadeAndCentresTheHeader) {
  Screen screen;
  WindowStack windows;
  const auto w = windows.Make(Layout({55, 11, 78, 14}, true, 0x03, " 2..13 "), kMainWindowFrame);
  ASSERT_TRUE(w && windows.Display(screen, *w));
  EXPECT_EQ(TextAt(screen, 11, 55, 1), "╒");
  EXPECT_EQ(TextAt(screen, 14, 78, 1), "╛");
  // 22 interior columns, a 7-character header: 7 frame characters before it.
  EXPECT_EQ(TextAt(screen, 11, 56, 22), "═══════ 2..13 ════════");
  EXPECT_TRUE(screen.At(11, 55).line_drawing);
  EXPECT_FALSE(screen.At(11, 63).line_drawing);
}

TEST(ScreenTest, WriteLineScrollsTheCurrentWindow) {
  Screen screen;
  screen.SetWindow({10, 9, 43, 11});
  screen.Clear();
  // Three rows for four lines: "one" scrolls off, and nothing scrolls after "four", or it would
  // stand a row higher.
  for (const char* line : {"one", "two", "three", "four"}) screen.WriteLine(line);
  EXPECT_EQ(TextAt(screen, 9, 10, 5), "two  ");
  EXPECT_EQ(TextAt(screen, 10, 10, 5), "three");
  EXPECT_EQ(TextAt(screen, 11, 10, 5), "four ");
  EXPECT_EQ(TextAt(screen, 12, 10, 5), "     ");
}

TEST(ScreenTest, WritesAreClippedAtTheEdges) {
  Screen screen;
  screen.FastWrite("abcdef", 25, 78, 0x07);
  EXPECT_EQ(TextAt(screen, 25, 78, 3), "abc");
  screen.SetWindow({5, 5, 8, 6});
  screen.WindowWrite("123456", 1, 2, 0x07);
  // The text starts in the window's second column, 6, which leaves room for three characters up to
  // column 8.
  EXPECT_EQ(TextAt(screen, 5, 5, 5), " 123 ");
}

}  // namespace
}  // namespace taviro
