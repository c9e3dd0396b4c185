// The disks a trainer has today, named on the command line: folders whatever the case of
// their names, FAT12 and FAT16 images, and what is none of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/load_files.hpp"
#include "disk_writer.hpp"
#include "shell/command_line.hpp"
#include "shell/main_loop.hpp"
#include "support/disk_image.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

namespace fs = std::filesystem;

// Three students, numbered 1 to 3, named "An", "Bn" ... by the disk's letter.
disk::Disk SmallDisk(char letter) {
  // Letter 'B' gives the surnames B1, B2 and B3, so a list of surnames shows which disks were
  // loaded and in what order.
  disk::Disk d;
  for (int n = 1; n <= 3; ++n) {
    disk::StudentFile s;
    // Each disk uses the same numbers 1 to 3. Disks A and B still load side by side, so a
    // student's number alone must not mark a file as already read.
    s.number = n;
    s.surname = std::string(1, letter) + std::to_string(n);
    s.first_name = "Paul";
    s.sex = 'M';
    s.t = {{80, 20, 60, 120}};
    s.plan = 0;
    s.half_plan = 1;
    s.last_series = 1;
    s.a = {{5, 50}};
    d.students.push_back(s);
  }
  return d;
}

std::string ReadAll(const std::string& path) {
  // Binary mode and stream buffer iterators keep every byte, white space included; a file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DiskKindsTest : public ::testing::Test {
 protected:
  // A folder of the disk with the letter, under the test's directory.
  std::string Folder(char letter) {
    const std::string folder = t.dir.File(std::string("disk") + letter);
    disk::WriteDisk(SmallDisk(letter), folder);
    return folder;
  }
  // Writes the folder first and copies it into the image, so both "diskB" and "diskB.img" exist
  // afterwards. The last argument picks the FAT type: 12, 16 or 32.
  std::string Image(char letter, int fat_bits) {
    const std::string image = t.dir.File(std::string("disk") + letter + ".img");
    if (!testing::MakeFatImage(Folder(letter), image, fat_bits)) {
      // ASSERT cannot be used in a function that returns a string, so the failure is recorded and
      // the test carries on with the path.
      ADD_FAILURE() << "cannot make the image (mkfs.fat and mcopy, packages dosfstools and mtools)";
    }
    return image;
  }

  // Parses the arguments as the command line does; the message of a usage error.
  std::string Name(std::vector<std::string> args) {
    // The parser gets a normal argument vector, with the program's name in slot 0. It is inserted
    // before any pointer is taken, because inserting moves the strings.
    args.insert(args.begin(), "taviro");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    auto parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // A usage error returns before app.disks is assigned, so the disks named earlier stay in
    // place.
    if (auto* error = std::get_if<UsageError>(&parsed)) return error->message;
    app.disks = std::move(std::get<CommandLine>(parsed).disks);
    return "";
  }
  std::vector<std::string> Surnames() const {
    std::vector<std::string> names;
    for (const Student& s : app.data.students) names.push_back(Surname(s.name));
    return names;
  }
  std::string ShownAtDelay(std::size_t i, int row, int col, int len) const {
    return testing::TextAt(t.clock.delays.at(i).screen, row, col, len);
  }

  testing::TestApp t;
  // Declared after t because members are initialised in the order of their declaration, and this
  // reference binds to a part of t.
  App& app = t.app;
};

TEST_F(DiskKindsTest, FoldersAndImagesLoadInOrderWithNoPrompt) {
  // Folder A with lower-case names, as copies of FAT disks often have them.
  const std::string a = Folder('A');
  for (const auto& entry : fs::directory_iterator(a)) {
    std::string lower = entry.path().filename().string();
    // FICGEST.DAT becomes ficgest.dat, for example, so the loader has to find its files whatever
    // their case.
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    fs::rename(entry.path(), fs::path(a) / lower);
  }
  const std::string b = Image('B', 12);
  const std::string c = Image('C', 16);
  struct stat before {};
  ASSERT_EQ(::stat(b.c_str(), &before), 0);
  const std::string bytes_before = ReadAll(b);

  ASSERT_EQ(Name({a, b, c}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(),
            (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "C3"}));
  EXPECT_EQ(t.terminal.reads, 0);  // no prompt, no key
  // The image is read, never written.
  struct stat after {};
  ASSERT_EQ(::stat(b.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  // The nanoseconds matter: a rewrite within the same second would leave tv_sec equal. The byte
  // comparison then covers the contents themselves.
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(ReadAll(b), bytes_before);
}

TEST_F(DiskKindsTest, ArgumentsThatAreNoDisk) {
  const std::string text = t.dir.File("notes.txt");
  // 2048 bytes are more than a 512-byte boot sector, so the refusal cannot come from the file
  // being too short.
  t.dir.Write("notes.txt", std::string(2048, 'x'));
  // A real file system that mkfs.fat can make, yet it must be refused like the text file, since
  // only FAT12 and FAT16 are taken.
  const std::string fat32 = Image('D', 32);
  struct Case {
    std::string argument;
    std::string message;
  };
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  const Case cases[] = {
      {t.dir.File("absent"), "n'existe pas"},
      {text, none},
      {fat32, none},
      {"/dev/null", none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name({c.argument}), "« " + c.argument + " » : " + c.message) << c.argument;
  }
}

TEST_F(DiskKindsTest, AnImageWithoutItsRosterSaysSoAndNamesTheDisk) {
  const std::string folder = Folder('E');
  // Removed before the image is made, so the result is a readable FAT12 disk that lacks only its
  // roster. Parsing therefore accepts it, and the problem shows up when loading.
  fs::remove(fs::path(folder) / "FICGEST.DAT");
  const std::string image = t.dir.File("empty.img");
  ASSERT_TRUE(testing::MakeFatImage(folder, image, 12));
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(app.data.count(), 0u);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(ShownAtDelay(0, 25, 1, 32), " Fichier inutilisable ou absent.");
  // The 11 extra cells are the 10 of " Disque : " and the space after the path.
  EXPECT_EQ(ShownAtDelay(0, 23, 9, 11 + static_cast<int>(image.size())),
            " Disque : " + image + " ");
}

TEST_F(DiskKindsTest, TheSameDiskTwiceLoadsItsStudentsOnce) {
  const std::string a = Folder('A');
  const std::string b = Image('B', 12);
  // A comes back after B, so the repeat is recognised even when another disk was read in between.
  // Six students remain out of nine files, and the other three are counted in one message.
  ASSERT_EQ(Name({a, b, a}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2", "B3"}));
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(ShownAtDelay(0, 25, 1, 30), " 3 fichiers déjà lus, ignorés.");
}

TEST_F(DiskKindsTest, TheSameFloppyInsertedTwiceLoadsItsStudentsOnce) {
  disk::WriteDisk(SmallDisk('A'), t.dir.path());
  // No disk is named here, so LoadFiles prompts: each space reads the floppy in the test's
  // directory, and Esc ends the entry.
  t.terminal.Type({' ', ' ', key::kEsc});
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A2", "A3"}));
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(ShownAtDelay(0, 25, 1, 30), " 3 fichiers déjà lus, ignorés.");
}

TEST_F(DiskKindsTest, ADiskGoneSinceStartUpIsNamedAndTheNextOneLoads) {
  const std::string gone = Image('A', 12);
  const std::string b = Folder('B');
  ASSERT_EQ(Name({gone, b}), "");
  // Deleted only after Name has succeeded, because parsing refuses a path that does not exist; the
  // loss must be met by LoadFiles.
  fs::remove(gone);
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"B1", "B2", "B3"}));
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  const std::string message = " Disque " + gone + " : n'existe pas.";
  EXPECT_EQ(ShownAtDelay(0, 25, 1, static_cast<int>(message.size())), message);
}

TEST_F(DiskKindsTest, NamedDisksLoadAtStartUpAndAgainFromTheMenu) {
  const std::string a = Folder('A');
  ASSERT_EQ(Name({a}), "");
  // The loading command as the menu runs it: the confirmation, then the same disks.
  Dispatch(app, 1);
  ASSERT_EQ(app.data.count(), 3u);
  // The first Dispatch found no students and asked nothing; with three loaded, the second one asks
  // first. Three names at the end, not six, show that the reload does not pile up on the first
  // load.
  t.terminal.Type(key::kEnter);  // Oui
  Dispatch(app, 1);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A2", "A3"}));
}

}  // namespace
}  // namespace taviro
