/*
 * Feeds IMP.DAT contents to the printer settings reader and checks the page eject character, from
 * the first line, and the set-up string, from the second. Each table case runs twice, through a
 * real file and through the in-memory parser, and both must give the same values. The other tests
 * put nothing, a directory or a FIFO at the path and expect the defaults to stay.
 */
#include "report/printer_settings.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using testing::TempDir;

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
  // Both flags are cleared first so that the checks below catch a parse that raises either of them
  // again.
  parsed.setup_pending = false;
  parsed.eject_toggle = false;
  const std::vector<std::uint8_t> bytes(c.contents.begin(), c.contents.end());
  ParsePrinterSettings(bytes, parsed);
  EXPECT_EQ(parsed.eject_char, c.eject) << c.what;
  EXPECT_EQ(parsed.setup, c.setup) << c.what;
  EXPECT_FALSE(parsed.setup_pending) << c.what;
  EXPECT_FALSE(parsed.eject_toggle) << c.what;
}

// Split in two because a hex escape takes in every hex digit that follows: in a single literal, C
// and F would become part of the escape.
const std::string kDefaultSetup =
    "\x1b"
    "CF";

// 300 gives 300 - 256 = 44, and -1 wraps to 255. "12ab" sets 12 but keeps the default set-up
// string, whereas a bare "12" replaces it with an empty one.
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
  // The same path now exists but cannot be read as a file, a different failure from a missing one.
  mkdir(dir.File("IMP.DAT").c_str(), 0755);
  ReadPrinterSettings(dir.File("IMP.DAT"), printer);
  EXPECT_EQ(printer.eject_char, 12);
  EXPECT_EQ(printer.setup, kDefaultSetup);
}

// A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
// such a reader would never return.
TEST(PrinterSettingsFileTest, FifoDoesNotHang) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("IMP.DAT").c_str(), 0644), 0);
  PrinterState printer;
  ReadPrinterSettings(dir.File("IMP.DAT"), printer);
  EXPECT_EQ(printer.eject_char, 12);
}

}  // namespace
}  // namespace taviro
