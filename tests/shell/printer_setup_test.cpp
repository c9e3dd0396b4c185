// The printer destinations as the user names them: raw, text and PDF, to a file or to a
// command of the user's own, each through the pager's page print.
#include "shell/printer_setup.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/processes/child_process.hpp"
#include "report/pager.hpp"
#include "report/stalled_printer_wait.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::ReadAll;

// The output of a poppler tool on the file, or "" when the tool is missing.
std::string Poppler(const std::string& tool, const std::string& path) {
  const ChildResult run = RunChild({tool, path, "-"}, {}, 1 << 20);
  if (!run.started || run.exit_status != 0) return "";
  return std::string(run.output.begin(), run.output.end());
}
std::string PdfInfo(const std::string& path) {
  const ChildResult run = RunChild({"pdfinfo", path}, {}, 1 << 20);
  return run.started ? std::string(run.output.begin(), run.output.end()) : "";
}

class DestinationTest : public ::testing::Test {
 protected:
  // The destination's printer, and a page context printing to it.
  void Use(const std::string& destination_text) {
    auto destination = ParseDestination(destination_text);
    ASSERT_TRUE(std::holds_alternative<Destination>(destination)) << destination_text;
    printer = MakePrinter(std::get<Destination>(destination));
  }
  // A page that says its number, with a main-window corner and trailing blanks.
  bool PrintPage(int n) {
    Screen& screen = t.app.ui.screen;
    screen.SetWindow(kWholeScreen);
    screen.Clear();
    screen.DrawFrame(Rect{1, 1, 3, 3}, kMainWindowFrame, 0x07);
    screen.FastWrite("Page " + std::to_string(n) + "   ", 5, 4, 0x07);
    return PagePrint(PageContext{t.app.ui, *printer.port, t.app.printer, nullptr});
  }
  std::string EndReport() {
    StalledPrinterWait wait(t.app.ui, nullptr);
    return printer.port->EndReport(wait);
  }
  // Reports one after the other, `pages[i]` pages in report i, numbered on from 1: the
  // eject falls before pages 1, 3, 5...
  void PrintReports(const std::vector<int>& pages) {
    int page = 0;
    for (const int count : pages) {
      for (int i = 0; i < count; ++i) ASSERT_TRUE(PrintPage(++page));
      ASSERT_EQ(EndReport(), "");
    }
  }
  // The text a page prints as, after its form feed when it has one.
  static std::string TextPage(int n, bool eject) {
    std::string text = eject ? "\f" : "";
    text += "╒═╕\n│ │\n╘═╛\n\n   Page " + std::to_string(n) + "\n";
    for (int row = 6; row <= 25; ++row) text += "\n";
    return text;
  }

  testing::TestApp t;
  Printer printer;
};

TEST_F(DestinationTest, TextToAFileIsUtf8LinesWithAFormFeedAtEachEject) {
  const std::string path = t.dir.File("pages.txt");
  t.dir.Write("pages.txt", "avant\n");
  Use("text:" + path);
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(PrintPage(n));
  EXPECT_EQ(EndReport(), "");
  // Appended; no set-up string; the eject before pages 1 and 3.
  EXPECT_EQ(ReadAll(path), "avant\n" + TextPage(1, true) + TextPage(2, false) + TextPage(3, true));
}

TEST_F(DestinationTest, CommandsGetEachReportAsOneRun) {
  const std::string out = t.dir.File("out");
  struct Case {
    std::string destination;
    std::string expected_after_two_reports;
  };
  const Case cases[] = {
      // Each run a document of its own: no form feed opens it.
      {"text:|cat >> '" + out + "'; echo fin >> '" + out + "'",
       TextPage(1, false) + "fin\n" + TextPage(2, false) + "fin\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(out);
    Use(c.destination);
    ASSERT_TRUE(PrintPage(1));
    EXPECT_EQ(EndReport(), "");
    ASSERT_TRUE(PrintPage(2));
    EXPECT_EQ(EndReport(), "");
    EXPECT_EQ(ReadAll(out), c.expected_after_two_reports) << c.destination;
  }
}

struct TextCase {
  std::string name;
  bool command;            // a printer command, else a new file
  std::vector<int> pages;  // a report's pages each
  std::vector<int> feeds;  // the pages a form feed opens
};

// The text destination: a form feed at each page eject, never as the first byte of a
// document (a new file; each report's run of a command).
TEST_F(DestinationTest, TextPutsAFormFeedBetweenPagesNeverBeforeTheFirst) {
  const PrinterState start = t.app.printer;
  const std::string out = t.dir.File("pages.txt");
  const TextCase cases[] = {
      {"one report to a new file", false, {5}, {3, 5}},
      {"a report after a page pair", false, {2, 1}, {3}},
      {"a report inside a page pair", false, {1, 2}, {3}},
      {"a command after a page pair", true, {2, 1}, {}},
      {"a command inside a page pair", true, {1, 2}, {3}},
  };
  for (const TextCase& c : cases) {
    std::filesystem::remove(out);
    t.app.printer = start;
    Use(c.command ? "text:|cat >> '" + out + "'" : "text:" + out);
    int page = 0;
    std::string expected;
    for (const int count : c.pages) {
      for (int i = 0; i < count; ++i) {
        ++page;
        ASSERT_TRUE(PrintPage(page)) << c.name;
        const bool feed = std::find(c.feeds.begin(), c.feeds.end(), page) != c.feeds.end();
        expected += TextPage(page, feed);
      }
      EXPECT_EQ(EndReport(), "") << c.name;
    }
    EXPECT_EQ(ReadAll(out), expected) << c.name;
  }
}

// paps, as lp would run it, prints the sheets the pages make: two pages a sheet between
// ejects (at 10 points a sheet holds 67 lines: two pages, not three); each report to a
// command is a print job, on sheets of its own; and no blank sheet.
TEST_F(DestinationTest, PapsPrintsTheSheetsThePagesMake) {
  if (!FindInPath("paps")) GTEST_SKIP() << "paps is not installed (tools/install-deps)";
  const PrinterState start = t.app.printer;
  const std::string text = t.dir.File("pages.txt");
  const std::string postscript = t.dir.File("pages.ps");
  // The sheets paps made: PostScript's page comments.
  const auto sheets = [](const std::string& ps) {
    int n = 0;
    for (std::size_t at = 0; (at = ps.find("\n%%Page: ", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  struct Case {
    bool command;
    std::vector<int> pages;
    int sheets;
  };
  const Case cases[] = {
      {false, {1}, 1},    {false, {2}, 1},    {false, {3}, 2},       {false, {6}, 3},
      {false, {2, 1}, 2}, {false, {1, 2}, 2}, {false, {1, 1, 1}, 2}, {true, {2}, 1},
      {true, {1, 2}, 3},  {true, {2, 1}, 2},  {true, {1, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(text);
    std::filesystem::remove(postscript);
    t.app.printer = start;
    Use(c.command ? "text:|paps --font='Monospace 10' >> '" + postscript + "'" : "text:" + text);
    PrintReports(c.pages);
    if (!c.command) {
      const ChildResult run = RunChild({"paps", "--font=Monospace 10", text}, {}, 64 << 20);
      ASSERT_TRUE(run.started && run.exit_status == 0);
      t.dir.Write("pages.ps", std::string(run.output.begin(), run.output.end()));
    }
    EXPECT_EQ(sheets(ReadAll(postscript)), c.sheets)
        << (c.command ? "command" : "file") << ", reports of " << ::testing::PrintToString(c.pages);
  }
}

bool Ignored(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

// The set-up ignores SIGPIPE and SIGXFSZ once for as long as the printer lives, so that
// no page costs a signal call; the command it runs gets their default actions.
TEST_F(DestinationTest, PrinterSignalsIgnoredWhileThePrinterLivesButNotInItsCommand) {
  ASSERT_FALSE(Ignored(SIGPIPE));
  ASSERT_FALSE(Ignored(SIGXFSZ));
  const std::string out = t.dir.File("status");
  Use("|cat > /dev/null; grep SigIgn /proc/self/status > '" + out + "'");
  EXPECT_TRUE(Ignored(SIGPIPE));
  EXPECT_TRUE(Ignored(SIGXFSZ));
  ASSERT_TRUE(PrintPage(1));
  EXPECT_TRUE(Ignored(SIGPIPE)) << "a page put them back";
  EXPECT_EQ(EndReport(), "");
  // "SigIgn:\t" and the ignored signals as a hexadecimal mask, signal n at bit n - 1.
  const std::string status = ReadAll(out);
  ASSERT_EQ(status.rfind("SigIgn:", 0), 0u) << status;
  const unsigned long long ignored = std::stoull(status.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << status;
  EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << status;
  printer = Printer{};
  EXPECT_FALSE(Ignored(SIGPIPE));
  EXPECT_FALSE(Ignored(SIGXFSZ));
}

TEST_F(DestinationTest, RawToACommandIsTheRawStream) {
  const std::string out = t.dir.File("raw.out");
  Use("|cat > '" + out + "'");
  ASSERT_TRUE(PrintPage(1));
  EXPECT_EQ(EndReport(), "");
  const std::string bytes = ReadAll(out);
  // The set-up string and the eject open it; the corner is its code page 850 byte.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4),
            "\x1b"
            "CF\x0c");
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 213);
  EXPECT_EQ(bytes.size(), 4 + 25 * 82 + 4u);
}

TEST_F(DestinationTest, ACommandThatFailsGivesItsExitStatus) {
  Use("|cat > /dev/null; exit 3");
  ASSERT_TRUE(PrintPage(1));
  EXPECT_EQ(EndReport(), "la commande « cat > /dev/null; exit 3 » s'est terminée avec le code 3");
  // A report that printed nothing runs nothing.
  EXPECT_EQ(EndReport(), "");
}

TEST_F(DestinationTest, PdfFileHoldsEveryPageSinceStartTwoScreensASheet) {
  const std::string path = t.dir.File("classe.pdf");
  Use("pdf:" + path);
  ASSERT_TRUE(PrintPage(1));
  ASSERT_TRUE(PrintPage(2));
  ASSERT_TRUE(PrintPage(3));
  // Nothing is written before the report ends.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(EndReport(), "");
  const std::string info = PdfInfo(path);
  if (info.empty()) GTEST_SKIP() << "poppler-utils is not installed";
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // A report starts a sheet, as a printer's first page does: the third, pages 4 and 5.
  StalledPrinterWait wait(t.app.ui, nullptr);
  FollowPartStart(printer.port->BeginPart({}, wait), t.app.printer.setup_pending,
                  t.app.printer.eject_toggle);
  ASSERT_TRUE(PrintPage(4));
  ASSERT_TRUE(PrintPage(5));
  EXPECT_EQ(EndReport(), "");
  EXPECT_NE(PdfInfo(path).find("Pages:           3"), std::string::npos) << PdfInfo(path);
  const std::string text = Poppler("pdftotext", path);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NE(text.find("Page " + std::to_string(n)), std::string::npos) << n;
  }
}

TEST_F(DestinationTest, PdfToACommandGetsTheReportsOwnDocument) {
  const std::string out = t.dir.File("report.pdf");
  Use("pdf:|cat > '" + out + "'");
  ASSERT_TRUE(PrintPage(1));
  EXPECT_EQ(EndReport(), "");
  ASSERT_TRUE(PrintPage(2));
  ASSERT_TRUE(PrintPage(3));
  EXPECT_EQ(EndReport(), "");
  EXPECT_EQ(ReadAll(out).substr(0, 5), "%PDF-");
  const std::string info = PdfInfo(out);
  if (info.empty()) GTEST_SKIP() << "poppler-utils is not installed";
  // The second report alone: pages 2 and 3, page 3 on a sheet of its own.
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  const std::string text = Poppler("pdftotext", out);
  EXPECT_EQ(text.find("Page 1"), std::string::npos);
  EXPECT_NE(text.find("Page 3"), std::string::npos);
}

TEST_F(DestinationTest, APdfThatCannotBeWrittenSaysWhy) {
  const std::string folder = t.dir.File("sortie");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/classe.pdf";
  Use("pdf:" + path);
  ASSERT_TRUE(PrintPage(1));
  EXPECT_EQ(EndReport(), "");
  EXPECT_EQ(ReadAll(path).substr(0, 5), "%PDF-");
  // The folder is gone, and a file stands in its place.
  std::filesystem::remove_all(folder);
  t.dir.Write("sortie", "");
  ASSERT_TRUE(PrintPage(2));
  const std::string cause = EndReport();
  EXPECT_EQ(cause.rfind(path + " : ", 0), 0u) << cause;
}

// The printer file is opened for each report: a file moved away, or a link pointed at
// another printer, is taken at the next report. The set-up string still goes once.
TEST_F(DestinationTest, ThePrinterFileIsOpenedAfreshForEachReport) {
  const std::string lpt1 = t.dir.File("LPT1");
  Use(lpt1);
  ASSERT_TRUE(PrintPage(1));
  EXPECT_EQ(EndReport(), "");
  std::filesystem::rename(lpt1, t.dir.File("LPT1.avant"));
  ASSERT_TRUE(PrintPage(2));
  EXPECT_EQ(EndReport(), "");
  std::filesystem::rename(lpt1, t.dir.File("LPT1.apres"));
  std::filesystem::create_symlink(t.dir.File("autre"), lpt1);
  ASSERT_TRUE(PrintPage(3));
  EXPECT_EQ(EndReport(), "");
  const std::size_t page = 25 * 82 + 4;
  const std::string first = ReadAll(t.dir.File("LPT1.avant"));
  EXPECT_EQ(first.substr(0, 4),
            "\x1b"
            "CF\x0c");
  EXPECT_EQ(first.size(), 4 + page);
  EXPECT_EQ(ReadAll(t.dir.File("LPT1.apres")).size(), page);
  const std::string third = ReadAll(t.dir.File("autre"));
  EXPECT_EQ(third.size(), 1 + page);
  EXPECT_EQ(third.substr(0, 1), "\x0c");
}

// A printer command that never ends: the screen stays shown while the program waits
// for it, Esc gives up, and the command is ended with the cause under the error window.
TEST_F(DestinationTest, EscEndsAPrinterCommandThatNeverEnds) {
  for (const std::string format : {"", "pdf:"}) {
    const std::string seconds = "1000." + std::to_string(getpid()) + std::to_string(format.size());
    Use(format + "|sleep " + seconds);
    ASSERT_TRUE(PrintPage(1));
    const int presents = t.terminal.presents;
    bool typed = false;
    t.clock.after_delay = [&](long) {
      if (t.terminal.presents - presents >= 10 && !std::exchange(typed, true)) {
        t.terminal.TypeAhead(key::kEsc);
      }
    };
    EXPECT_EQ(EndReport(),
              "la commande « sleep " + seconds + " » ne s'est pas terminée : elle a été arrêtée")
        << format;
    EXPECT_TRUE(typed) << format;
    t.clock.after_delay = nullptr;
    EXPECT_TRUE(testing::NoProcessSoon(std::string("sleep") + '\0' + seconds)) << format;
  }
}

// The end of a report that writes a PDF: what the report drew reaches the terminal
// before the document is written.
TEST_F(DestinationTest, TheScreenIsShownBeforeThePdfIsWritten) {
  const std::string path = t.dir.File("classe.pdf");
  Use("pdf:" + path);
  ASSERT_TRUE(PrintPage(1));
  t.app.ui.screen.FastWrite("fin du rapport", 10, 10, 0x07);
  bool shown_before = false;
  t.terminal.on_present = [&](const ScreenCells& cells) {
    if (testing::TextAt(cells, 10, 10, 14) == "fin du rapport" && !std::filesystem::exists(path)) {
      shown_before = true;
    }
  };
  EXPECT_EQ(EndReport(), "");
  t.terminal.on_present = nullptr;
  EXPECT_TRUE(shown_before);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(PrinterErrorTest, TheCauseStandsBelowTheWindowForTheSameSecond) {
  testing::TestApp t;
  ShowPrinterError(t.app.ui, "« LPT1 » : c'est un dossier");
  ASSERT_EQ(t.clock.delays.size(), 1u);
  const ScreenCells& shown = t.clock.delays[0].screen;
  EXPECT_EQ(testing::TextAt(shown, 12, 21, 39), "  Vérifiez installation imprimante...  ");
  EXPECT_NE(testing::TextAt(shown, 15, 1, 80).find("« LPT1 » : c'est un dossier"),
            std::string::npos);
  // Both windows are gone again.
  EXPECT_EQ(t.TextAt(15, 2, 78), std::string(78, ' '));
}

}  // namespace
}  // namespace taviro
