#include "report/pager.hpp"

#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "codepage/cp850.hpp"
#include "platform/processes/file_printer.hpp"
#include "report/stalled_printer_wait.hpp"
#include "support/child_process.hpp"
#include "support/stalled_fifo.hpp"
#include "support/test_app.hpp"

namespace taviro::testing {
namespace {

// Draws page n: a line of text with CP850 letters and a box-drawing byte.
void DrawPage(Screen& screen, int n) {
  screen.Clear();
  screen.FastWrite(Cp("Page ") + std::to_string(n) + Cp(" élève ─"), 3, 5, 0x0F);
  screen.FastWrite("fin", 25, 78, 0x0F);
}

// The printed form of page n: 25 rows of 80 bytes with CR LF, then CR LF CR LF.
std::string Printed(int n) {
  std::string out;
  for (int row = 1; row <= 25; ++row) {
    std::string line(80, ' ');
    if (row == 3) line.replace(4, 14, "Page " + std::to_string(n) + " \x82l\x8Ave \xC4");
    if (row == 25) line.replace(77, 3, "fin");
    out += line + "\r\n";
  }
  return out + "\r\n\r\n";
}

const std::string kSetup =
    "\x1b"
    "CF";

// A report page on the whole screen, as the tables draw it.
void TakeWholeScreen(App& app) {
  app.ui.windows.EraseTop(app.ui.screen);
  app.ui.frame = kMenuFrame;
  app.ui.screen.Clear();
}

// The delays up to the first that showed the printer error window, and that one.
struct ErrorShown {
  long waited_ms = 0;  // before the window
  bool shown = false;
};

ErrorShown FirstPrinterError(const VirtualClock& clock) {
  ErrorShown error;
  for (const auto& delayed : clock.delays) {
    if (TextAt(delayed.screen, 12, 21, 39) == "  Vérifiez installation imprimante...  ") {
      error.shown = true;
      return error;
    }
    error.waited_ms += delayed.ms;
  }
  return error;
}

class PagerTest : public ::testing::Test {
 protected:
  PagerTest() { TakeWholeScreen(app); }

  void DrawPage(int n) { testing::DrawPage(app.ui.screen, n); }
  static std::string Printed(int n) { return testing::Printed(n); }

  TestApp t;
  App& app = t.app;
  const std::string setup = kSetup;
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
  // F1 opens the help instead (tested with the help).
  for (KeyCode k : {key::kEsc, KeyCode{'a'}, key::kF10, key::kDown}) {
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

  // The failed attempt delivered nothing: the page that gets through brings the set-up
  // string and the page eject.
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1));
  EXPECT_FALSE(app.printer.setup_pending);
  EXPECT_FALSE(app.printer.eject_toggle);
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
  // The failed attempts delivered nothing: the third, which gets through, brings the
  // set-up string and the page eject.
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1));
  EXPECT_EQ(t.terminal.reads, 0);
}

// A printer that stops taking bytes part-way through the page: a file takes the bytes
// back, a pipe keeps them. Either way the retry leaves the page whole and each byte
// once, and the flags follow what the printer holds.
struct PartialCase {
  const char* what;
  std::size_t room;  // bytes the first attempt gets through
  bool file;
};

void PrintTo(const PartialCase& c, std::ostream* out) {
  *out << c.what;
}

class PartialPrintTest : public PagerTest, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialPrintTest, TheRetryCarriesWhatTheFailedAttemptDidNotDeliver) {
  const PartialCase& c = GetParam();
  const std::string whole = setup + ff + Printed(1);
  t.printer.room = c.room;
  t.printer.takes_back = c.file;
  DrawPage(1);
  t.terminal.Type({key::kEnter, key::kEnter, key::kEsc});
  t.terminal.before_read = [&](int reads) {
    if (reads != 1) return;
    // At the mark again, after the error window.
    const std::string held = c.file ? "" : whole.substr(0, c.room);
    EXPECT_EQ(t.printer.bytes, held);
    EXPECT_EQ(app.printer.setup_pending, held.size() < setup.size());
    EXPECT_EQ(app.printer.eject_toggle, held.size() <= setup.size());
    t.printer.room = PrinterSink::kUnlimited;  // the printer is mended
  };
  Pager(app);
  EXPECT_EQ(t.printer.bytes, whole);
  EXPECT_TRUE(FirstPrinterError(t.clock).shown);

  // The next page shares the sheet.
  DrawPage(2);
  t.terminal.Type({key::kEnter, key::kEsc});
  Pager(app);
  EXPECT_EQ(t.printer.bytes, whole + Printed(2));
}

INSTANTIATE_TEST_SUITE_P(Pager, PartialPrintTest,
                         ::testing::Values(PartialCase{"nothing", 0, false},
                                           PartialCase{"half_the_set_up", 2, false},
                                           PartialCase{"the_set_up", 3, false},
                                           PartialCase{"the_eject", 4, false},
                                           PartialCase{"ten_rows", 4 + 10 * 82, false},
                                           PartialCase{"all_but_one_byte", 2057, false},
                                           PartialCase{"file_ten_rows", 4 + 10 * 82, true},
                                           PartialCase{"file_all_but_one_byte", 2057, true}),
                         [](const auto& test) { return std::string(test.param.what); });

TEST(PagerSheetTest, APageGivenUpPartWayKeepsTheSheetItBegan) {
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file ? "file" : "pipe");
    TestApp u;
    TakeWholeScreen(u.app);
    u.printer.takes_back = file;
    DrawPage(u.app.ui.screen, 1);
    u.terminal.Type({key::kEnter, key::kEsc});
    Pager(u.app);
    // The second page of the sheet stops after 100 bytes and is left with Esc.
    u.printer.room = 100;
    DrawPage(u.app.ui.screen, 2);
    u.terminal.Type({key::kEnter, key::kEsc});
    Pager(u.app);
    u.printer.room = PrinterSink::kUnlimited;
    DrawPage(u.app.ui.screen, 3);
    u.terminal.Type({key::kEnter, key::kEsc});
    Pager(u.app);
    // On paper the part of page 2 fills the sheet's second half: page 3 takes a new
    // sheet. A file took page 2 back: page 3 takes its place.
    const std::string first = kSetup + "\f" + Printed(1);
    EXPECT_EQ(u.printer.bytes,
              file ? first + Printed(3) : first + Printed(2).substr(0, 100) + "\f" + Printed(3));
  }
}

TEST_F(PagerTest, ControlBytesOnThePagePrintAsQuestionMarks) {
  std::string controls;
  for (int b = 0; b < 32; ++b) controls.push_back(static_cast<char>(b));
  controls.push_back('\x7f');
  const std::string kept = " ~\x80\xb0\xff";  // the bytes around them go as they are
  // A name as a result file may hold it: a terminal title, BEL, NUL, SO, SI, DEL.
  const std::string name(
      "A\x1b]2;pwned\x07"
      "B\0\x0e\x0f\x7f"
      "C",
      17);
  app.ui.screen.FastWrite(controls + kept, 5, 1, 0x0F);
  app.ui.screen.FastWrite(name, 7, 10, 0x0F);
  t.terminal.Type({key::kEnter, key::kEsc});
  Pager(app);

  std::string expected = setup + ff;
  for (int row = 1; row <= 25; ++row) {
    std::string line(80, ' ');
    if (row == 5) line.replace(0, 38, std::string(33, '?') + kept);
    if (row == 7) line.replace(9, 17, "A?]2;pwned?B????C");
    expected += line + "\r\n";
  }
  EXPECT_EQ(t.printer.bytes, expected + "\r\n\r\n");
  // The screen keeps the bytes (the terminal shows them as glyphs).
  const ScreenCells& shown = t.terminal.screens_at_read.at(0);
  for (std::size_t i = 0; i < name.size(); ++i) {
    EXPECT_EQ(shown[6][9 + i].ch, static_cast<std::uint8_t>(name[i])) << i;
  }
}

TEST_F(PagerTest, APrinterThatKeepsTakingBytesIsWaitedFor) {
  // 100 bytes every 20 s: slower than anyone would like, but never 30 s without a byte.
  t.printer.room = 0;
  t.printer.stalls = true;
  t.clock.after_delay = [&](long now_ms) {
    if (now_ms % 20000 == 0) t.printer.room += 100;
  };
  DrawPage(1);
  t.terminal.Type({key::kEnter, key::kEsc});
  Pager(app);
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1));
  EXPECT_FALSE(FirstPrinterError(t.clock).shown);
  EXPECT_GE(t.clock.elapsed_ms, 20 * 20000);
  // The page stood on the screen, shown, while the printer took its time.
  ASSERT_FALSE(t.clock.delays.empty());
  EXPECT_EQ(TextAt(t.clock.delays.back().screen, 3, 5, 6), "Page 1");
  EXPECT_EQ(t.terminal.reads, 2);
}

TEST_F(PagerTest, AutomaticModeTriesAStalledPrinterAgainAfter30Seconds) {
  app.automatic_run.running = true;
  t.printer.room = 0;
  t.printer.stalls = true;
  t.clock.after_delay = [&](long now_ms) {
    if (now_ms >= 45000) t.printer.room = PrinterSink::kUnlimited;  // the reader is back
  };
  DrawPage(1);
  Pager(app);

  const ErrorShown error = FirstPrinterError(t.clock);
  ASSERT_TRUE(error.shown);
  EXPECT_GE(error.waited_ms, 30000);
  EXPECT_LT(error.waited_ms, 30000 + StalledPrinterWait::kLookEveryMs + 1);
  // The attempt that timed out delivered nothing: the retry brings everything.
  EXPECT_EQ(t.printer.bytes, setup + ff + Printed(1));
  EXPECT_EQ(t.terminal.reads, 0);
}

// The pager printing to a real file or FIFO, in a child process: on a fault the write
// blocks or a signal ends the process, and the test fails instead of hanging.
class PagerOnAFileTest : public ::testing::Test {
 protected:
  // Runs the body in a child with the pager's App printing to LPT1 in the test's
  // directory; true when the child ended with no failure.
  bool PrintInChild(const std::function<void(TestApp&)>& body) {
    return InChild([&] {
             FilePrinter lpt1(lpt1_path);
             TestApp t(true, &lpt1);
             TakeWholeScreen(t.app);
             DrawPage(t.app.ui.screen, 1);
             body(t);
             return ::testing::Test::HasFailure() ? 1 : 0;
           }) == 0;
  }

  std::string Contents() const {
    std::ifstream in(lpt1_path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  TempDir dir;
  const std::string lpt1_path = dir.File("LPT1");
};

TEST_F(PagerOnAFileTest, AFileAtItsSizeLimitIsCutBackAndTheRetryLeavesOneWholePage) {
  const std::string earlier = "earlier run\r\n";
  dir.Write("LPT1", earlier);
  EXPECT_TRUE(PrintInChild([&](TestApp& t) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = earlier.size() + 1000;  // half a page fits
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    t.terminal.Type({key::kEnter, key::kEnter, key::kEsc});
    t.terminal.before_read = [&](int reads) {
      if (reads != 1) return;
      struct stat status {};
      stat(lpt1_path.c_str(), &status);
      EXPECT_EQ(status.st_size, static_cast<off_t>(earlier.size())) << "cut back after the failure";
      EXPECT_TRUE(t.app.printer.setup_pending);
      EXPECT_TRUE(t.app.printer.eject_toggle);
      limit.rlim_cur = unlimited;  // room on the disk again
      setrlimit(RLIMIT_FSIZE, &limit);
    };
    Pager(t.app);
    EXPECT_TRUE(FirstPrinterError(t.clock).shown);
  }));
  EXPECT_EQ(Contents(), earlier + kSetup + "\f" + Printed(1));
}

TEST_F(PagerOnAFileTest, EscGivesUpAPageTheStalledFifoDoesNotTake) {
  StalledFifo fifo(lpt1_path);
  EXPECT_TRUE(PrintInChild([&](TestApp& t) {
    t.terminal.Type(key::kEnter);
    bool typed = false;
    t.clock.after_delay = [&](long now_ms) {
      // Two seconds into the stall the user presses Esc, reads the error window,
      // mends the printer and presses Enter again; then Esc leaves the page.
      if (now_ms < 2000 || typed) return;
      typed = true;
      t.terminal.TypeAhead(key::kEsc).Type({key::kEnter, key::kEsc});
    };
    t.terminal.before_read = [&](int reads) {
      if (reads != 1) return;
      EXPECT_EQ(fifo.Drain(), "") << "nothing of the page went out";
    };
    Pager(t.app);
    const ErrorShown error = FirstPrinterError(t.clock);
    EXPECT_TRUE(error.shown);
    EXPECT_EQ(error.waited_ms, 2000);
    // The screen was shown all along, with the page.
    EXPECT_GE(t.terminal.presents, 2000 / StalledPrinterWait::kLookEveryMs);
    EXPECT_EQ(fifo.Drain(), kSetup + "\f" + Printed(1));
    EXPECT_TRUE(t.terminal.ScriptEmpty());
  }));
}

TEST_F(PagerOnAFileTest, AFifoThatTakesNothingFor30SecondsIsAPrinterError) {
  StalledFifo fifo(lpt1_path);
  EXPECT_TRUE(PrintInChild([&](TestApp& t) {
    t.terminal.Type({key::kEnter, key::kEsc});
    Pager(t.app);
    const ErrorShown error = FirstPrinterError(t.clock);
    EXPECT_TRUE(error.shown);
    EXPECT_GE(error.waited_ms, 30000);
    EXPECT_LT(error.waited_ms, 30000 + StalledPrinterWait::kLookEveryMs + 1);
    EXPECT_EQ(fifo.Drain(), "");
    EXPECT_TRUE(t.app.printer.setup_pending);
    EXPECT_TRUE(t.app.printer.eject_toggle);
  }));
}

}  // namespace
}  // namespace taviro::testing
