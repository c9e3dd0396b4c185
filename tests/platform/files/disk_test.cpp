// The pure parts of the disks: mdir's listing read from its bytes, the FAT12/16 boot
// sector, and what other first bytes seem to be.
#include "platform/files/disk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/processes/child_process.hpp"
#include "support/disk_image.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

// The span points into the string's own storage, so the string must outlive it.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(MdirListingTest, EachLineIsANameAndNothingElseIsTaken) {
  struct Case {
    const char* what;
    std::string listing;
    std::vector<DirectoryEntry> entries;
  };
  // An entry is its parent folder, its name and whether it is a folder. A final slash marks a
  // folder and is dropped, and what stands before the last remaining slash is the parent:
  // "::/SUB/DEEP/" gives "SUB" and "DEEP". The last case holds lines to be dropped whole: a
  // heading, the bare root, an empty or dotted path part, a carriage return, control bytes, a
  // leading blank.
  const Case cases[] = {
      {"names and a folder",
       "::/FICGEST.DAT\n::/elev01.dat\n::/SUB/\n",
       {{"", "FICGEST.DAT", false}, {"", "elev01.dat", false}, {"", "SUB", true}}},
      {"UTF-8 and blanks", "::/Très long nom é.dat\n", {{"", "Très long nom é.dat", false}}},
      {"the folders below (mdir -/)",
       "::/SUB/FICGEST.DAT\n::/SUB/DEEP/\n::/SUB/DEEP/f.txt\n",
       {{"SUB", "FICGEST.DAT", false}, {"SUB", "DEEP", true}, {"SUB/DEEP", "f.txt", false}}},
      {"no line end at the end", "::/ELEV02.DAT", {{"", "ELEV02.DAT", false}}},
      {"lines that are no names",
       std::string("Directory for ::/\n\n::/\n::/SUB//\n::/a/../b\n::/.\n::/ELEV01.DAT\r\n") +
           "::/BAD\x01NAME\n" + std::string("::/NUL\0NAME\n", 12) + "::/DEL\x7FNAME\n ::/X\n",
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseMdirListing(BytesOf(c.listing)), c.entries) << c.what;
  }
}

TEST(MdirListingTest, ALongListingIsReadToItsEnd) {
  // 3 MiB of long names in CJK (three bytes a character), then the course's files.
  std::string long_name;
  while (long_name.size() < 700) long_name += "日本語の長いファイル名";
  std::string listing;
  int others = 0;
  // The phrase has 11 characters, or 33 bytes, and 22 of them make a name of 726 bytes, so the
  // loop adds over four thousand lines. The counter keeps the names distinct and gives the number
  // of entries to expect.
  while (listing.size() < (std::size_t{3} << 20)) {
    listing += "::/" + long_name + std::to_string(others++) + "\n";
  }
  listing += "::/FICGEST.DAT\n";
  for (int n = 1; n <= 40; ++n)
    listing += "::/ELEV" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".DAT\n";
  const std::vector<DirectoryEntry> entries = ParseMdirListing(BytesOf(listing));
  // The 41 are FICGEST.DAT and the forty ELEV files.
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(others) + 41);
  EXPECT_EQ(MatchingEntries(entries, "FICGEST.DAT").size(), 1u);
  // This is the last line of the listing, the first to be lost if reading stopped early.
  EXPECT_EQ(MatchingEntries(entries, "ELEV40.DAT").size(), 1u);
}

TEST(MdirListingTest, NamesMatchWhateverTheirCase) {
  const std::vector<DirectoryEntry> entries = {
      {"", "ELEV01.DAT", false}, {"", "elev01.dat", false}, {"", "Elev02.Dat", false}};
  // Names that differ only in case are both kept, in the order of the listing, so the caller can
  // see that a name is ambiguous.
  EXPECT_EQ(MatchingEntries(entries, "ELEV01.DAT").size(), 2u);
  EXPECT_EQ(JoinedNames(MatchingEntries(entries, "ELEV01.DAT")), "ELEV01.DAT et elev01.dat");
  ASSERT_EQ(MatchingEntries(entries, "ELEV02.DAT").size(), 1u);
  EXPECT_TRUE(MatchingEntries(entries, "ELEV03.DAT").empty());
}

// The long listing (which gives the sizes) names what the bare listing names, for the
// names mtools writes: long names with blanks, UTF-8 and several dots, short names in
// lower case, no extension, hidden files, folders.
TEST(MdirLongListingTest, GivesTheBareListingsNamesAndTheSizes) {
  testing::TempDir dir;
  const std::string files = dir.File("files");
  std::filesystem::create_directory(files);
  const std::vector<std::pair<std::string, std::size_t>> written = {
      {"FICGEST.DAT", 256}, {"elev01.dat", 1664}, {"Elev02.Dat", 3}, {"Très long nom é.dat", 2},
      {"noext", 0},         {"a b c.txt", 4},     {"x.y.z", 2},      {"Évaluation.DAT", 2},
      {".hidden", 2}};
  for (const auto& [name, size] : written) {
    std::ofstream(files + "/" + name) << std::string(size, 'x');
  }
  const std::string image = dir.File("names.img");
  ASSERT_TRUE(testing::MakeFatImage(files, image, 12));
  // These two folders are not in the list of written files: they account for the 2 added to the
  // expected count, and their size must be 0.
  ASSERT_TRUE(testing::RunMtools({"mmd", "-i", image, "::/SUB", "::/Un dossier"}));
  // The /dev/null settings keep a user's mtools configuration out of the result, and the UTF-8
  // locale lets the accented names come through unchanged.
  const std::vector<std::string> env = {"HOME=/dev/null", "MTOOLSRC=/dev/null", "LC_ALL=C.UTF-8"};
  const ChildResult bare = RunChild({"mdir", "-a", "-b", "-i", image, "::/"}, env, 1 << 20);
  const ChildResult full = RunChild({"mdir", "-a", "-f", "-i", image, "::/"}, env, 1 << 20);
  ASSERT_EQ(full.exit_status, 0);
  std::vector<DirectoryEntry> named = ParseMdirListing(bare.output);
  std::vector<DirectoryEntry> sized = ParseMdirLongListing(full.output);
  ASSERT_EQ(sized.size(), written.size() + 2)
      << std::string(full.output.begin(), full.output.end());
  for (DirectoryEntry& entry : sized) {
    const auto it = std::find_if(written.begin(), written.end(),
                                 [&](const auto& w) { return w.first == entry.name; });
    EXPECT_EQ(entry.size, it == written.end() ? 0 : it->second) << entry.name;
    // The bare listing has no sizes, so each is cleared once checked. The two lists can then be
    // compared whole, order included.
    entry.size = 0;
  }
  EXPECT_EQ(sized, named);
}

TEST(MdirLongListingTest, LinesOfAnotherFormAreLeftOut) {
  struct Case {
    const char* what;
    std::string listing;
    std::vector<DirectoryEntry> entries;
  };
  // A short name stands in padded columns and gets its dot back: "FICGEST  DAT" becomes
  // "FICGEST.DAT". Headings and totals are passed over without losing the file between them. Each
  // bad field costs its whole line, be it a size with a letter or a date without its second dash.
  // In the last case a long name that is refused drops the entry too, with no return to the short
  // name before it.
  const Case cases[] = {
      {"the heading and the totals",
       " Volume in drive : is DEMO1\n Volume Serial Number is 2026-0001\nDirectory for ::/\n\n"
       "FICGEST  DAT       256 2026-12-26   0:16 \n        1 file                  256 bytes\n",
       {{"", "FICGEST.DAT", false, 256}}},
      {"a 12-hour clock, no line end at the end",
       "ELEV01   DAT      1664 2026-12-26  12:16p",
       {{"", "ELEV01.DAT", false, 1664}}},
      {"a size, a date or a time that is none",
       "ELEV01   DAT      1x64 2026-12-26   0:16 \nELEV02   DAT      1664 2026-1226   0:16 \n"
       "ELEV03   DAT      1664 2026-12-26   016 \nELEV04   DAT 1234567890123 2026-12-26   0:16 \n",
       {}},
      {"a line cut short", "ELEV01   DAT      1664 2026-12-26\nELEV02   DA\n", {}},
      {"control bytes and a slash in a long name",
       "ELEV01~1 DAT      1664 2026-12-26   0:16  ELEV\x01.DAT\n"
       "ELEV02~1 DAT      1664 2026-12-26   0:16  a/ELEV02.DAT\n"
       "ELEV03~1 DAT      1664 2026-12-26   0:16  ELEV03.DAT\r\n",
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseMdirLongListing(BytesOf(c.listing)), c.entries) << c.what;
  }
}

// Gives the first 512 bytes of a freshly made image, or an empty vector when the image cannot be
// made. The image is made from a second, empty folder, so that it does not lie in its own source.
std::vector<std::uint8_t> BootSectorOf(int fat_bits) {
  testing::TempDir dir;
  testing::TempDir empty;
  const std::string image = dir.File("f.img");
  if (!testing::MakeFatImage(empty.path(), image, fat_bits)) return {};
  std::ifstream in(image, std::ios::binary);
  std::vector<std::uint8_t> bytes(512);
  in.read(reinterpret_cast<char*>(bytes.data()), 512);
  return bytes;
}

TEST(BootSectorTest, FatTwelveAndSixteenPassFatThirtyTwoDoesNot) {
  const std::vector<std::uint8_t> fat12 = BootSectorOf(12);
  const std::vector<std::uint8_t> fat16 = BootSectorOf(16);
  const std::vector<std::uint8_t> fat32 = BootSectorOf(32);
  ASSERT_EQ(fat32.size(), 512u) << "mkfs.fat (dosfstools) is needed";
  EXPECT_TRUE(LooksLikeFat1216(fat12));
  EXPECT_EQ(RootEntriesOf(fat12), 224u);
  EXPECT_TRUE(LooksLikeFat1216(fat16));
  EXPECT_EQ(RootEntriesOf(fat16), 512u);
  EXPECT_FALSE(LooksLikeFat1216(fat32));
  EXPECT_EQ(WhatTheBytesSeem(fat32, false), "un système de fichiers FAT32");
  // One byte short of a sector is refused, though the bytes present are those just accepted.
  EXPECT_FALSE(LooksLikeFat1216(std::span(fat12).first(511)));
}

TEST(BootSectorTest, OtherBytesSayWhatTheySeem) {
  // Builds a zeroed head with one signature in it. The copy checks no bounds, so where plus the
  // length of the bytes must not pass size: two bytes at 510 just fill a head of 512.
  const auto at = [](std::size_t size, std::size_t where, std::string_view bytes) {
    std::vector<std::uint8_t> head(size, 0);
    std::copy(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(where));
    return head;
  };
  std::vector<std::uint8_t> mbr = at(512, 510, "\x55\xAA");
  // In an MBR the first partition entry begins at 446 and its type byte is at 450. Filling them
  // makes this a partition table and not just a sector ending in 55 AA.
  mbr[446] = 0x80;
  mbr[450] = 0x0C;
  std::vector<std::uint8_t> gpt = at(1024, 512, "EFI PART");
  // The first sector ends in 55 AA here too, so the "EFI PART" header in the second one must
  // decide for GPT over MBR.
  gpt[510] = 0x55;
  gpt[511] = 0xAA;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> head;
    bool block_device;
    std::optional<std::string> seems;
  };
  // The same MBR bytes are worded by their source: an image file is only named, while a block
  // device also gets the advice to name a partition. The ISO 9660 mark ends at byte 32774, hence
  // the far longer head. Plain text and zeros must give no guess at all.
  const Case cases[] = {
      {"exFAT", at(512, 3, "EXFAT   "), false, "un système de fichiers exFAT"},
      {"NTFS", at(512, 3, "NTFS    "), false, "un système de fichiers NTFS"},
      {"ext4", at(2048, 1080, "\x53\xEF"), true, "un système de fichiers ext2, ext3 ou ext4"},
      {"ISO 9660", at(kSignatureBytes, 32769, "CD001"), false,
       "une image de CD ou de DVD (ISO 9660)"},
      {"zip", at(600, 0, "PK\x03\x04"), false,
       "une archive zip ; extrayez-en les fichiers dans un dossier"},
      {"gzip", at(600, 0, "\x1F\x8B"), false, "une archive gzip ; décompressez-la d'abord"},
      {"MBR image", mbr, false, "l'image d'un disque partitionné (table MBR)"},
      {"MBR disk", mbr, true,
       "un disque partitionné (table MBR) ; nommez plutôt l'une de ses partitions"},
      {"GPT disk", gpt, true,
       "un disque partitionné (table GPT) ; nommez plutôt l'une de ses partitions"},
      {"text", std::vector<std::uint8_t>(2048, 'x'), false, std::nullopt},
      {"zeros", std::vector<std::uint8_t>(2048, 0), false, std::nullopt},
  };
  for (const Case& c : cases) {
    // None of these may pass as FAT12 or FAT16, not even the two partitioned disks whose first
    // sector ends as a boot sector does.
    EXPECT_FALSE(LooksLikeFat1216(c.head)) << c.what;
    EXPECT_EQ(WhatTheBytesSeem(c.head, c.block_device), c.seems) << c.what;
  }
}

}  // namespace
}  // namespace taviro
