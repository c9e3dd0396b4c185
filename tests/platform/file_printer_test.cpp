/*
 * Treats a printer as a path to which bytes are appended, with failures held until TakeError reads
 * and clears them. The path stands in turn for a plain file, a directory, a link to /dev/full and
 * a FIFO. Cases that could hang or die by a signal run in a child process, where 0 means success
 * and another value tells which step went wrong.
 */
#include "platform/file_printer.hpp"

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
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using testing::InChild;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// With a null new action sigaction only reports the current one, so asking changes nothing.
bool IgnoredNow(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

TEST(FilePrinterTest, CreatesTheFileWithTheBytesAsTheyStand) {
  testing::TempDir dir;
  FilePrinter printer(dir.File("LPT1"));
  // The literal is split after the first escape because a hex escape takes in every hex digit that
  // follows: C and F would otherwise become part of it.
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
  // The first printer is gone by now, so this one must append to a file it did not open before, as
  // a second run of the program would.
  FilePrinter again(dir.File("LPT1"));
  again.Write("page 3\n");
  EXPECT_FALSE(again.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), "earlier run\npage 1\npage 2\npage 3\n");
}

TEST(FilePrinterTest, NothingWrittenLeavesNoFile) {
  testing::TempDir dir;
  { FilePrinter printer(dir.File("LPT1")); }
  // Construction alone must not create the file, so the opening has to wait for the first write.
  EXPECT_FALSE(std::filesystem::exists(dir.File("LPT1")));
}

TEST(FilePrinterTest, UnusablePathsGiveAnErrorOncePerCheck) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.File("LPT1"));
  // The first path exists but is a directory; the second lies in a folder that does not exist.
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
  // The target does not exist yet, so the write must create it through the link. A printer still
  // holding its old descriptor would write to /dev/full again and fail.
  std::filesystem::create_symlink(dir.File("paper"), link);
  printer.Write("page");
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
              printer.Write("page");
              return printer.TakeError() ? 0 : 1;
            }),
            0)
      << "0: error reported, 1: no error, -9: the open hung";
  EXPECT_EQ(InChild([&] {
              // O_NONBLOCK lets the reading end open before there is a writer. A blocking open
              // would wait here for a printer that this same process creates only on the next
              // line.
              const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
              FilePrinter printer(fifo);
              printer.Write("page 1");
              if (printer.TakeError()) return 1;
              char got[16];
              if (read(reader, got, sizeof got) != 6) return 2;
              // With its only reader closed, the FIFO answers the next write with SIGPIPE, which
              // must become a printer error. The signal's handling must then be as it was.
              close(reader);
              printer.Write("page 2");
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
              // The limit is lowered in the child alone, so the test process keeps its own. Of the
              // six bytes of "page 1" four fit; going on past the limit raises SIGXFSZ. The four
              // bytes already written stay, hence "page" in the file.
              limit.rlim_cur = 4;
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
              FilePrinter printer(path);
              printer.Write("page 1");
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
  printer.Write("page");
  EXPECT_TRUE(printer.TakeError());
  EXPECT_EQ(Contents(dir.File("LPT1")), "kept");
}

}  // namespace
}  // namespace taviro
