// The pure parts of the disks: mdir's listing read from its bytes, the FAT12/16 boot
// sector, and what other first bytes seem to be.
#include "platform/files/disk.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/disk_image.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(MdirListingTest, EachLineIsANameAndNothingElseIsTaken) {
  struct Case {
    const char* what;
    std::string listing;
    std::vector<DirectoryEntry> entries;
  };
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
  while (listing.size() < (std::size_t{3} << 20)) {
    listing += "::/" + long_name + std::to_string(others++) + "\n";
  }
  listing += "::/FICGEST.DAT\n";
  for (int n = 1; n <= 40; ++n)
    listing += "::/ELEV" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".DAT\n";
  const std::vector<DirectoryEntry> entries = ParseMdirListing(BytesOf(listing));
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(others) + 41);
  EXPECT_EQ(MatchingEntries(entries, "FICGEST.DAT").size(), 1u);
  EXPECT_EQ(MatchingEntries(entries, "ELEV40.DAT").size(), 1u);
}

TEST(MdirListingTest, NamesMatchWhateverTheirCase) {
  const std::vector<DirectoryEntry> entries = {
      {"", "ELEV01.DAT", false}, {"", "elev01.dat", false}, {"", "Elev02.Dat", false}};
  EXPECT_EQ(MatchingEntries(entries, "ELEV01.DAT").size(), 2u);
  EXPECT_EQ(JoinedNames(MatchingEntries(entries, "ELEV01.DAT")), "ELEV01.DAT et elev01.dat");
  ASSERT_EQ(MatchingEntries(entries, "ELEV02.DAT").size(), 1u);
  EXPECT_TRUE(MatchingEntries(entries, "ELEV03.DAT").empty());
}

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
  EXPECT_FALSE(LooksLikeFat1216(std::span(fat12).first(511)));
}

TEST(BootSectorTest, OtherBytesSayWhatTheySeem) {
  const auto at = [](std::size_t size, std::size_t where, std::string_view bytes) {
    std::vector<std::uint8_t> head(size, 0);
    std::copy(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(where));
    return head;
  };
  std::vector<std::uint8_t> mbr = at(512, 510, "\x55\xAA");
  mbr[446] = 0x80;
  mbr[450] = 0x0C;
  std::vector<std::uint8_t> gpt = at(1024, 512, "EFI PART");
  gpt[510] = 0x55;
  gpt[511] = 0xAA;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> head;
    bool block_device;
    std::optional<std::string> seems;
  };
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
    EXPECT_FALSE(LooksLikeFat1216(c.head)) << c.what;
    EXPECT_EQ(WhatTheBytesSeem(c.head, c.block_device), c.seems) << c.what;
  }
}

}  // namespace
}  // namespace taviro
