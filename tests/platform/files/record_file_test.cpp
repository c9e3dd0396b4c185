#include "platform/files/record_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace taviro {
namespace {

std::string Records(int count) {
  std::string bytes;
  for (int i = 0; i < count * kRecordSize; ++i) bytes.push_back(static_cast<char>(i % 251));
  return bytes;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(RecordFileTest, ReadsAtMostTheRecordsAsked) {
  testing::TempDir dir;
  dir.Write("ELEV01.DAT", Records(5));
  EXPECT_EQ(ReadRecordFile(dir.File("ELEV01.DAT"), 3), Bytes(Records(3)));
  EXPECT_EQ(ReadRecordFile(dir.File("ELEV01.DAT"), 5), Bytes(Records(5)));
  EXPECT_EQ(ReadRecordFile(dir.File("ELEV01.DAT"), 9), Bytes(Records(5)));
  EXPECT_TRUE(IsReadableFile(dir.File("ELEV01.DAT")));
}

TEST(RecordFileTest, ShortAndEmptyFilesGiveWhatTheyHold) {
  testing::TempDir dir;
  const std::string short_file = Records(2).substr(0, 200);
  dir.Write("short", short_file);
  dir.Write("empty", "");
  EXPECT_EQ(ReadRecordFile(dir.File("short"), 4), Bytes(short_file));
  EXPECT_EQ(ReadRecordFile(dir.File("empty"), 4), std::vector<std::uint8_t>{});
  EXPECT_TRUE(IsReadableFile(dir.File("empty")));
}

TEST(RecordFileTest, AnythingButARegularFileIsRefused) {
  testing::TempDir dir;
  // A FIFO without a writer would block a plain open for ever.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("directory"));
  for (const std::string& path :
       {dir.File("fifo"), dir.File("directory"), dir.File("missing"), std::string("/dev/null")}) {
    EXPECT_EQ(ReadRecordFile(path, 1), std::nullopt) << path;
    EXPECT_FALSE(IsReadableFile(path)) << path;
  }
}

// Bytes a plain read of the path gives, whatever its size says.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kernel's files show as regular files and make their bytes as they are read: the
// processor's description, the process environment, a device setting.
TEST(RecordFileTest, FilesOfTheKernelsPseudoFileSystemsAreRefused) {
  const std::string pseudo_files[] = {"/proc/cpuinfo", "/proc/self/environ",
                                      "/sys/kernel/uevent_seqnum",
                                      "/sys/devices/system/cpu/online"};
  int tried = 0;
  for (const std::string& target : pseudo_files) {
    if (ReadWhole(target).empty()) continue;  // not mounted here
    ++tried;
    testing::TempDir dir;
    std::filesystem::create_symlink(target, dir.File("ELEV01.DAT"));
    for (const std::string& path : {target, dir.File("ELEV01.DAT")}) {
      EXPECT_EQ(ReadRecordFile(path, 13), std::nullopt) << path;
      EXPECT_EQ(ReadFileStart(path, 4096), std::nullopt) << path;
      EXPECT_FALSE(IsReadableFile(path)) << path;
    }
  }
  if (tried == 0) GTEST_SKIP() << "neither proc nor sysfs is mounted";
}

// A file whose size says 0 and whose reads give bytes, away from proc and sysfs: the
// control files of the cgroup file systems.
TEST(RecordFileTest, AFileThatGivesMoreBytesThanItsSizeIsRefused) {
  const std::string candidates[] = {
      "/sys/fs/cgroup/cgroup.controllers", "/sys/fs/cgroup/cgroup.procs",
      "/sys/fs/cgroup/unified/cgroup.procs", "/sys/fs/cgroup/pids/cgroup.procs",
      "/sys/fs/cgroup/memory/cgroup.procs"};
  for (const std::string& path : candidates) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) != 0 || error || ReadWhole(path).empty()) continue;
    EXPECT_EQ(ReadRecordFile(path, 13), std::nullopt) << path;
    EXPECT_EQ(ReadFileStart(path, 4096), std::nullopt) << path;
    return;
  }
  GTEST_SKIP() << "no file here gives more bytes than its size";
}

TEST(RecordFileTest, UnreadableFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads anything";
  testing::TempDir dir;
  dir.Write("ELEV01.DAT", Records(1));
  std::filesystem::permissions(dir.File("ELEV01.DAT"), std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadRecordFile(dir.File("ELEV01.DAT"), 1), std::nullopt);
  EXPECT_FALSE(IsReadableFile(dir.File("ELEV01.DAT")));
}

}  // namespace
}  // namespace taviro
