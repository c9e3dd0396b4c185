/*
 * Checks a printer that appends its pages to a path, against plain files, folders, FIFOs, a full
 * device, a size limit and a block device. The tests make their target in a temporary folder, send
 * pages through the Write helper, then ask TakeError, which hands over a failure once and clears
 * it, and often read the target back with Contents. Cases where a signal could kill the process or
 * an open could hang run through InChild, whose result is the child's exit code or the negated
 * signal number, so they cannot take the test run down with them.
 */
#include "platform/processes/file_printer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.hpp"
#include "support/disk_image.hpp"
#include "support/printer_sink.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using testing::InChild;

// A path that cannot be opened gives an empty string, the same as an empty file, so absence has to
// be tested with exists instead.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Writes what the printer takes at once.
std::size_t Write(PrinterDevice& printer, std::string_view bytes) {
  testing::NoWait no_wait;
  return printer.Write(bytes, no_wait);
}

// With a null new action sigaction only reads the current one, so asking does not disturb what is
// being checked.
bool IgnoredNow(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

TEST(FilePrinterTest, CreatesTheFileWithTheBytesAsTheyStand) {
  testing::TempDir dir;
  FilePrinter printer(dir.File("LPT1"));
  // The explicit length carries the string past its NUL byte. The literal is split after \x1B
  // because C and F are hex digits and would be read as part of the escape.
  const std::string bytes(
      "\x1B"
      "CF\x0C\x82t\xE9\r\n\0end",
      12);
  Write(printer, bytes);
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
    // The inner scope destroys this printer before the second one opens the same path, so both
    // repeated writes and a fresh open must append.
    FilePrinter printer(dir.File("LPT1"));
    Write(printer, "page 1\n");
    Write(printer, "page 2\n");
  }
  FilePrinter again(dir.File("LPT1"));
  Write(again, "page 3\n");
  EXPECT_FALSE(again.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), "earlier run\npage 1\npage 2\npage 3\n");
}

TEST(FilePrinterTest, NothingWrittenLeavesNoFile) {
  testing::TempDir dir;
  { FilePrinter printer(dir.File("LPT1")); }
  // Making and destroying a printer must not touch the path; the file appears only with a write.
  EXPECT_FALSE(std::filesystem::exists(dir.File("LPT1")));
}

TEST(FilePrinterTest, UnusablePathsGiveAnErrorOncePerCheck) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.File("LPT1"));
  for (const std::string& path : {dir.File("LPT1"), dir.File("missing/LPT1")}) {
    FilePrinter printer(path);
    // No error is expected yet, even though the path is already unusable: the failure belongs to
    // the write, not to the constructor.
    EXPECT_FALSE(printer.TakeError()) << path;
    Write(printer, "page");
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
  Write(printer, "page");
  EXPECT_TRUE(printer.TakeError());
  // The user mends the printer: the link now points at a file.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(dir.File("paper"), link);
  // The same printer must follow the link afresh. Had it kept the descriptor from the failed
  // write, this page would go to /dev/full again.
  Write(printer, "page");
  EXPECT_FALSE(printer.TakeError());
  EXPECT_EQ(Contents(dir.File("paper")), "page");
}

// LPT1 may be a FIFO that a print spooler reads. Without a reader it is a printer that
// is not ready; a reader that goes away must not end the program with SIGPIPE.
TEST(FilePrinterTest, FifoWithoutReaderOrWhoseReaderEndsIsAPrinterError) {
  testing::TempDir dir;
  const std::string fifo = dir.File("LPT1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(InChild([&] {
              FilePrinter printer(fifo);
              Write(printer, "page");
              return printer.TakeError() ? 0 : 1;
            }),
            0)
      << "0: error reported, 1: no error, -9: the open hung";
  EXPECT_EQ(InChild([&] {
              // Opening the read end with O_NONBLOCK succeeds at once without a writer; a plain
              // open would wait for one, and the printer that would be the writer is only made on
              // the next line.
              const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
              FilePrinter printer(fifo);
              Write(printer, "page 1");
              if (printer.TakeError()) return 1;
              char got[16];
              // The 6 bytes of "page 1" already sit in the pipe, so this read does not depend on
              // timing.
              if (read(reader, got, sizeof got) != 6) return 2;
              close(reader);
              // The only reader is closed now, so the write must turn into a printer error, and
              // the check after it makes sure SIGPIPE was not left ignored for the rest of the
              // process.
              Write(printer, "page 2");
              if (!printer.TakeError()) return 3;
              return IgnoredNow(SIGPIPE) ? 4 : 0;
            }),
            0)
      << "1, 2: the first page failed; 3: no error; 4: SIGPIPE left ignored; -13: killed";
}

TEST(FilePrinterTest, FileSizeLimitIsAPrinterError) {
  testing::TempDir dir;
  const std::string path = dir.File("LPT1");
  EXPECT_EQ(InChild([&] {
              struct rlimit limit {};
              getrlimit(RLIMIT_FSIZE, &limit);
              // Only 4 of the 6 bytes of "page 1" fit, so the file ends as "page" and the rest
              // must be reported as an error. The limit is set in the child, so the test program
              // itself keeps its own.
              limit.rlim_cur = 4;
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
              FilePrinter printer(path);
              Write(printer, "page 1");
              if (!printer.TakeError()) return 2;
              return IgnoredNow(SIGXFSZ) ? 3 : 0;
            }),
            0)
      << "2: no error; 3: SIGXFSZ left ignored; -25: killed";
  EXPECT_EQ(Contents(path), "page");
}

TEST(FilePrinterTest, UnwritableFileGivesAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anything";
  testing::TempDir dir;
  dir.Write("LPT1", "kept");
  std::filesystem::permissions(dir.File("LPT1"), std::filesystem::perms::owner_read);
  FilePrinter printer(dir.File("LPT1"));
  Write(printer, "page");
  EXPECT_TRUE(printer.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), "kept");
}

// LPT1 pointed at a disk while the program runs: the open finds it, nothing is written.
TEST(FilePrinterTest, ABlockDeviceIsRefusedWhenItIsOpened) {
  testing::TempDir dir;
  // The filler differs from the bytes of "page", so even a write of the first block's start would
  // show in the last check.
  dir.Write("disque.img", std::string(64 * 1024, 'd'));
  const testing::LoopDevice device(dir.File("disque.img"));
  if (device.path().empty()) GTEST_SKIP() << "no loop device (root and losetup)";
  std::filesystem::create_symlink(device.path(), dir.File("LPT1"));
  FilePrinter printer(dir.File("LPT1"));
  EXPECT_EQ(Write(printer, "page"), 0u);
  EXPECT_TRUE(printer.TakeError());
  // The text is still there after TakeError has cleared the error.
  EXPECT_EQ(
      printer.ErrorText(),
      "« " + dir.File("LPT1") + " » : est un périphérique bloc (un disque), qui serait écrasé");
  EXPECT_EQ(Contents(device.path()).substr(0, 4), "dddd");
}

}  // namespace
}  // namespace taviro
