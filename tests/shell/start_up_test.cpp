#include "shell/start_up.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "codepage/cp850.hpp"
#include "report/printer_settings.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::TempDir;
using testing::TestApp;

struct ImpCase {
  const char* what;
  std::string contents;
  int eject;
  std::string setup;
};

class PrinterSettingsTest : public ::testing::TestWithParam<ImpCase> {};

TEST_P(PrinterSettingsTest, ReadsOrKeepsTheDefaults) {
  const ImpCase& c = GetParam();
  TempDir dir;
  dir.Write("IMP.DAT", c.contents);
  PrinterState printer;
  ReadPrinterSettings(dir.File("IMP.DAT"), printer);
  EXPECT_EQ(printer.eject_char, c.eject) << c.what;
  EXPECT_EQ(printer.setup, c.setup) << c.what;

  // The same bytes parsed in memory, onto a page stream already under way.
  PrinterState parsed;
  parsed.setup_pending = false;
  parsed.eject_toggle = false;
  const std::vector<std::uint8_t> bytes(c.contents.begin(), c.contents.end());
  ParsePrinterSettings(bytes, parsed);
  EXPECT_EQ(parsed.eject_char, c.eject) << c.what;
  EXPECT_EQ(parsed.setup, c.setup) << c.what;
  EXPECT_FALSE(parsed.setup_pending) << c.what;
  EXPECT_FALSE(parsed.eject_toggle) << c.what;
}

const std::string kDefaultSetup =
    "\x1b"
    "CF";

INSTANTIATE_TEST_SUITE_P(
    ImpDat, PrinterSettingsTest,
    ::testing::Values(
        ImpCase{"0 and an empty line", "0\r\n\r\n", 0, ""},
        ImpCase{"LF endings", "27\nAB C\n", 27, "AB C"},
        ImpCase{"CR LF endings, blanks around the number", " 12 \r\n\x1b@\r\nignored\r\n", 12,
                "\x1b@"},
        ImpCase{"the rest of the first line after the number is skipped",
                "12 saut de page\r\n\x1b@\r\n", 12, "\x1b@"},
        ImpCase{"letters run into the number", "12ab\r\nX\r\n", 12, kDefaultSetup},
        ImpCase{"only the low eight bits of the number", "300\r\nX\r\n", 44, "X"},
        ImpCase{"a negative number", "-1\r\nX\r\n", 255, "X"},
        ImpCase{"a set-up line over 255 bytes is cut", "12\r\n" + std::string(300, 'x') + "\r\n",
                12, std::string(255, 'x')},
        ImpCase{"no second line gives an empty set-up", "12", 12, ""},
        ImpCase{"a first line that is not a number", "abc\r\nXYZ\r\n", 12, kDefaultSetup},
        ImpCase{"an empty file", "", 12, kDefaultSetup},
        ImpCase{"a DOS end-of-file mark ends the set-up string", "27\r\n\x1b@\x1a", 27, "\x1b@"}));

TEST(PrinterSettingsFileTest, MissingFileOrDirectoryKeepsTheDefaults) {
  TempDir dir;
  PrinterState printer;
  ReadPrinterSettings(dir.File("IMP.DAT"), printer);
  EXPECT_EQ(printer.eject_char, 12);
  EXPECT_EQ(printer.setup, kDefaultSetup);
  mkdir(dir.File("IMP.DAT").c_str(), 0755);
  ReadPrinterSettings(dir.File("IMP.DAT"), printer);
  EXPECT_EQ(printer.eject_char, 12);
  EXPECT_EQ(printer.setup, kDefaultSetup);
}

TEST(PrinterSettingsFileTest, FifoDoesNotHang) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("IMP.DAT").c_str(), 0644), 0);
  PrinterState printer;
  ReadPrinterSettings(dir.File("IMP.DAT"), printer);
  EXPECT_EQ(printer.eject_char, 12);
}

TEST(StartUpScreenTest, ShowsTheBannerForOneSecond) {
  TestApp t(false);
  ShowStartUpScreen(t.app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  const ScreenCells& shown = t.clock.delays[0].screen;
  for (int row = 9; row <= 13; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const Cell& cell = shown[row - 1][col - 1];
      if (col < 24 || col > 55) {
        EXPECT_EQ(cell.ch, ' ') << row << "," << col;
      } else {
        EXPECT_TRUE(cell.ch == ' ' || cell.ch == 219) << row << "," << col;
        EXPECT_EQ(cell.attr, 0x0F);
      }
    }
  }
  EXPECT_EQ(testing::TextAt(shown, 9, 24, 2), "██");
  EXPECT_EQ(testing::TextAt(shown, 15, 26, 28), "Impression et graphiques des");
  EXPECT_EQ(testing::TextAt(shown, 16, 26, 28), "résultats  des utilisateurs.");
  EXPECT_EQ(testing::AttrAt(shown, 16, 26), 0x0B);
}

TEST(StartUpStateTest, DrawsTheMainWindowAndSetsTheStartValues) {
  TestApp t;
  const App& app = t.app;
  EXPECT_EQ(t.TextAt(2, 1, 3), "╒══");
  EXPECT_EQ(t.TextAt(24, 78, 3), "══╛");
  EXPECT_EQ(t.TextAt(12, 80, 1), "│");
  EXPECT_EQ(t.AttrAt(2, 1), t.Colour(3));
  EXPECT_EQ(t.AttrAt(1, 40), t.Colour(8));
  EXPECT_EQ(app.ui.screen.window(), (Rect{2, 3, 79, 23}));
  EXPECT_EQ(app.ui.screen.text_attr(), t.Colour(1));
  EXPECT_EQ(app.selection.filter, kNoFilter);
  EXPECT_EQ(app.selection.sex, kAnySex);
  EXPECT_EQ(app.selection.year, (Range{0, 99}));
  EXPECT_EQ(app.selection.csp, (Range{1, 9}));
  EXPECT_EQ(app.selection.level, (Range{1, 5}));
  EXPECT_TRUE(app.printer.setup_pending);
  EXPECT_TRUE(app.printer.eject_toggle);
  EXPECT_EQ(app.scales[1].upper, 60000);
  EXPECT_EQ(app.scales[10].upper, 20);
}

TEST(ColourTableTest, MonochromeTerminalsGetTheMonochromeSet) {
  TestApp t(false);
  t.app.ui.monochrome = true;
  SetColourTable(t.app.ui);
  EXPECT_EQ(t.Colour(1), 0x07);
  EXPECT_EQ(t.Colour(6), 0x01);
  EXPECT_EQ(t.Colour(7), 0xF0);
  t.app.ui.monochrome = false;
  SetColourTable(t.app.ui);
  EXPECT_EQ(t.Colour(4), 0x3F);
  EXPECT_EQ(t.Colour(7), 0xDF);
}

}  // namespace
}  // namespace taviro
