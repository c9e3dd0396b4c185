#include "report/pager.hpp"

#include <string>

#include <gtest/gtest.h>

#include "codepage/cp850.hpp"
#include "support/test_app.hpp"

namespace taviro::testing {
namespace {

class PagerTest : public ::testing::Test {
 protected:
  PagerTest() {
    // A report page on the whole screen, as the tables draw it.
    app.ui.windows.EraseTop(app.ui.screen);
    app.ui.frame = kMenuFrame;
    app.ui.screen.Clear();
  }

  // Draws page n: a line of text with CP850 letters and a box-drawing byte.
  void DrawPage(int n) {
    app.ui.screen.Clear();
    app.ui.screen.FastWrite(Cp("Page ") + std::to_string(n) + Cp(" élève ─"), 3, 5, 0x0F);
    app.ui.screen.FastWrite("fin", 25, 78, 0x0F);
  }

  // The printed form of page n: 25 rows of 80 bytes with CR LF, then CR LF CR LF.
  static std::string Printed(int n) {
    std::string out;
    for (int row = 1; row <= 25; ++row) {
      std::string line(80, ' ');
      if (row == 3) line.replace(4, 14, "Page " + std::to_string(n) + " \x82l\x8Ave \xC4");
      if (row == 25) line.replace(77, 3, "fin");
      out += line + "\r\n";
    }
    return out + "\r\n\r\n";
  }

  TestApp t;
  App& app = t.app;
  const std::string setup =
      "\x1b"
      "CF";
  const std::string ff = "\f";
};

TEST_F(PagerTest, ThreePagesWithTheDefaultSettings) {
  for (int n = 1; n <= 3; ++n) {
    DrawPage(n);
    t.terminal.Type({key::kEnter, key::kEsc});
    Pager(app);
  }
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1) + Printed(2) + ff + Printed(3));
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

TEST_F(PagerTest, EnterTwicePrintsThePageTwiceAndTheMarkIsNeverPrinted) {
  DrawPage(1);
  t.terminal.Type({key::kEnter, key::kEnter, key::kEsc});
  Pager(app);

  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1) + Printed(1));
  // The mark stood on the screen at each of the three waits, with the page.
  ASSERT_EQ(t.terminal.screens_at_read.size(), 3U);
  for (const ScreenCells& shown : t.terminal.screens_at_read) {
    EXPECT_EQ(TextAt(shown, 1, 71, 9), " <suite> ");
    EXPECT_EQ(AttrAt(shown, 1, 71), 0xDF);
    EXPECT_EQ(AttrAt(shown, 1, 79), 0xDF);
    EXPECT_EQ(TextAt(shown, 3, 5, 6), "Page 1");
  }
  // The pager leaves the screen cleared in the current attribute.
  EXPECT_EQ(RowText(app.ui.screen, 1), std::string(80, ' '));
  EXPECT_EQ(RowText(app.ui.screen, 3), std::string(80, ' '));
  EXPECT_EQ(AttrAt(app.ui.screen, 1, 71), app.ui.screen.text_attr());
}

TEST_F(PagerTest, AnyOtherKeyLeavesThePageUnprinted) {
  for (KeyCode k : {key::kEsc, KeyCode{'a'}, key::kF1, key::kDown}) {
    DrawPage(1);
    t.terminal.Type(k);
    Pager(app);
    EXPECT_EQ(RowText(app.ui.screen, 3), std::string(80, ' '));
  }
  EXPECT_EQ(t.printer.bytes, "");
  EXPECT_TRUE(app.printer.setup_pending);
  EXPECT_TRUE(app.printer.eject_toggle);
}

TEST_F(PagerTest, KeysTypedAheadDoNotPrint) {
  DrawPage(1);
  t.terminal.TypeAhead(key::kEnter);
  t.terminal.Type(key::kEsc);
  Pager(app);
  EXPECT_EQ(t.printer.bytes, "");
}

TEST_F(PagerTest, EjectZeroAndEmptySetUp) {
  // What IMP.DAT holding "0" and an empty line gives.
  app.printer.eject_char = 0;
  app.printer.setup = "";
  for (int n = 1; n <= 3; ++n) {
    DrawPage(n);
    t.terminal.Type({key::kEnter, key::kEsc});
    Pager(app);
  }
  const std::string nul(1, '\0');
  EXPECT_EQ(t.printer.bytes, nul + Printed(1) + Printed(2) + nul + Printed(3));
}

TEST_F(PagerTest, FailingPrinterShowsTheMessageForOneSecondAndKeepsThePage) {
  DrawPage(1);
  t.printer.failures_left = 1;
  t.terminal.Type({key::kEnter, key::kEnter, key::kEsc});
  Pager(app);

  ASSERT_EQ(t.clock.delays.size(), 1U);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  const ScreenCells& error = t.clock.delays[0].screen;
  EXPECT_EQ(TextAt(error, 12, 21, 39), "  Vérifiez installation imprimante...  ");
  EXPECT_EQ(AttrAt(error, 12, 21), 0x3F);
  EXPECT_EQ(TextAt(error, 11, 19, 1), "┌");
  EXPECT_EQ(TextAt(error, 13, 61, 1), "┘");
  EXPECT_EQ(AttrAt(error, 11, 19), 0x3F);

  // The window is gone and the page is still there, with the mark, for the next key.
  ASSERT_EQ(t.terminal.screens_at_read.size(), 3U);
  const ScreenCells& again = t.terminal.screens_at_read[1];
  EXPECT_EQ(TextAt(again, 3, 5, 6), "Page 1");
  EXPECT_EQ(TextAt(again, 12, 19, 43), std::string(43, ' '));
  EXPECT_EQ(TextAt(again, 1, 71, 9), " <suite> ");

  // The failed attempt used up the set-up string and the page eject.
  EXPECT_EQ(t.printer.bytes, Printed(1));
}

TEST_F(PagerTest, PendingErrorSendsNothing) {
  DrawPage(1);
  t.printer.failures_left = 1;
  t.printer.Write("x");  // leaves an error pending

  EXPECT_FALSE(PagePrint(app));
  EXPECT_EQ(t.printer.bytes, "");
  EXPECT_TRUE(app.printer.setup_pending);
  EXPECT_TRUE(app.printer.eject_toggle);
  ASSERT_EQ(t.clock.delays.size(), 1U);
  EXPECT_EQ(TextAt(t.clock.delays[0].screen, 12, 21, 39),
            "  Vérifiez installation imprimante...  ");
  // The error window restored the page.
  EXPECT_EQ(TextAt(app.ui.screen, 3, 5, 6), "Page 1");

  EXPECT_TRUE(PagePrint(app));
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1));
}

TEST_F(PagerTest, AutomaticModePrintsWithoutWaiting) {
  app.automatic_run.running = true;
  for (int n = 1; n <= 2; ++n) {
    DrawPage(n);
    Pager(app);  // the script is empty: a key wait would fail the test
  }
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1) + Printed(2));
  EXPECT_EQ(t.terminal.reads, 0);
  EXPECT_GE(t.terminal.presents, 1);
  EXPECT_EQ(RowText(app.ui.screen, 3), std::string(80, ' '));
}

TEST_F(PagerTest, AutomaticModeRetriesAnOffLinePrinterUntilItPrints) {
  app.automatic_run.running = true;
  t.printer.failures_left = 2;
  DrawPage(1);
  Pager(app);

  ASSERT_EQ(t.clock.delays.size(), 2U);
  for (const auto& delayed : t.clock.delays) {
    EXPECT_EQ(delayed.ms, 1000);
    EXPECT_EQ(TextAt(delayed.screen, 12, 21, 39), "  Vérifiez installation imprimante...  ");
    EXPECT_EQ(TextAt(delayed.screen, 3, 5, 6), "Page 1");
  }
  // The set-up string went with the first failed attempt; the toggle, off at the second,
  // is on again at the third, which gets through.
  EXPECT_EQ(t.printer.bytes, ff + Printed(1));
  EXPECT_EQ(t.terminal.reads, 0);
}

}  // namespace
}  // namespace taviro::testing
