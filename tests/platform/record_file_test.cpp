/*
 * Tests reading a file of fixed-size records into bytes, and the check that tells whether a path
 * can be read. Both functions are run on the same files and are expected to accept and refuse the
 * same paths.
 */
#include "platform/record_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace taviro {
namespace {

// The pattern restarts every 251 bytes, not at each record, and a smaller count gives a prefix of
// a larger one: the first three records of Records(5) equal Records(3).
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
  // An empty file is a success with no bytes, distinct from the nullopt of a refused path.
  EXPECT_EQ(ReadRecordFile(dir.File("empty"), 4), std::vector<std::uint8_t>{});
  EXPECT_TRUE(IsReadableFile(dir.File("empty")));
}

TEST(RecordFileTest, AnythingButARegularFileIsRefused) {
  testing::TempDir dir;
  // A FIFO without a writer would block a plain open for ever.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("directory"));
  // /dev/null can be opened and read, so its refusal has to come from the file type.
  for (const std::string& path :
       {dir.File("fifo"), dir.File("directory"), dir.File("missing"), std::string("/dev/null")}) {
    EXPECT_EQ(ReadRecordFile(path, 1), std::nullopt) << path;
    EXPECT_FALSE(IsReadableFile(path)) << path;
  }
}

TEST(RecordFileTest, UnreadableFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads anything";
  testing::TempDir dir;
  dir.Write("ELEV01.DAT", Records(1));
  // This replaces all the permission bits, so the owner loses the right to read.
  std::filesystem::permissions(dir.File("ELEV01.DAT"), std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadRecordFile(dir.File("ELEV01.DAT"), 1), std::nullopt);
  EXPECT_FALSE(IsReadableFile(dir.File("ELEV01.DAT")));
}

}  // namespace
}  // namespace taviro
