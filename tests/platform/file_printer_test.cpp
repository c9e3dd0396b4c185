#include "platform/file_printer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"

namespace taviro {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(FilePrinterTest, CreatesTheFileWithTheBytesAsTheyStand) {
  testing::TempDir dir;
  FilePrinter printer(dir.File("LPT1"));
  const std::string bytes(
      "\x1B"
      "CF\x0C\x82t\xE9\r\n\0end",
      12);
  printer.Write(bytes);
  EXPECT_FALSE(printer.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), bytes);
  EXPECT_EQ(
      std::filesystem::status(dir.File("LPT1")).permissions() & std::filesystem::perms::owner_write,
      std::filesystem::perms::owner_write);
}

TEST(FilePrinterTest, AppendsAndNeverTruncates) {
  testing::TempDir dir;
  dir.Write("LPT1", "earlier run\n");
  {
    FilePrinter printer(dir.File("LPT1"));
    printer.Write("page 1\n");
    printer.Write("page 2\n");
  }
  FilePrinter again(dir.File("LPT1"));
  again.Write("page 3\n");
  EXPECT_FALSE(again.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), "earlier run\npage 1\npage 2\npage 3\n");
}

TEST(FilePrinterTest, NothingWrittenLeavesNoFile) {
  testing::TempDir dir;
  { FilePrinter printer(dir.File("LPT1")); }
  EXPECT_FALSE(std::filesystem::exists(dir.File("LPT1")));
}

TEST(FilePrinterTest, UnusablePathsGiveAnErrorOncePerCheck) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.File("LPT1"));
  for (const std::string& path : {dir.File("LPT1"), dir.File("missing/LPT1")}) {
    FilePrinter printer(path);
    EXPECT_FALSE(printer.TakeError()) << path;
    printer.Write("page");
    EXPECT_TRUE(printer.TakeError()) << path;
    EXPECT_FALSE(printer.TakeError()) << path;  // taken
  }
}

TEST(FilePrinterTest, WriteErrorIsReportedAndTheNextWriteOpensAgain) {
  // /dev/full accepts the open and refuses every write.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  testing::TempDir dir;
  const std::string link = dir.File("LPT1");
  std::filesystem::create_symlink("/dev/full", link);
  FilePrinter printer(link);
  printer.Write("page");
  EXPECT_TRUE(printer.TakeError());
  // The user mends the printer: the link now points at a file.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(dir.File("paper"), link);
  printer.Write("page");
  EXPECT_FALSE(printer.TakeError());
  EXPECT_EQ(Contents(dir.File("paper")), "page");
}

TEST(FilePrinterTest, UnwritableFileGivesAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anything";
  testing::TempDir dir;
  dir.Write("LPT1", "kept");
  std::filesystem::permissions(dir.File("LPT1"), std::filesystem::perms::owner_read);
  FilePrinter printer(dir.File("LPT1"));
  printer.Write("page");
  EXPECT_TRUE(printer.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), "kept");
}

}  // namespace
}  // namespace taviro
