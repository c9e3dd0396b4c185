// The disks a trainer has today, named on the command line: folders whatever the case of
// their names, FAT12 and FAT16 images, and what is none of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "disk_writer.hpp"
#include "export/export_command.hpp"
#include "loading/load_files.hpp"
#include "platform/processes/child_process.hpp"
#include "shell/command_line.hpp"
#include "shell/main_loop.hpp"
#include "support/child_process.hpp"
#include "support/disk_image.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

namespace fs = std::filesystem;

// Three students, numbered 1 to 3, named "An", "Bn" ... by the disk's letter.
disk::Disk SmallDisk(char letter) {
  disk::Disk d;
  for (int n = 1; n <= 3; ++n) {
    disk::StudentFile s;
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

using testing::ReadAll;

class DiskKindsTest : public ::testing::Test {
 protected:
  // A folder of the disk with the letter, under the test's directory.
  std::string Folder(char letter) {
    const std::string folder = t.dir.File(std::string("disk") + letter);
    disk::WriteDisk(SmallDisk(letter), folder);
    return folder;
  }
  std::string Image(char letter, int fat_bits) {
    const std::string image = t.dir.File(std::string("disk") + letter + ".img");
    if (!testing::MakeFatImage(Folder(letter), image, fat_bits)) {
      ADD_FAILURE() << "cannot make the image (mkfs.fat and mcopy, packages dosfstools and mtools)";
    }
    return image;
  }

  // Parses the arguments as the command line does; the message of a usage error.
  std::string Name(std::vector<std::string> args) {
    args.insert(args.begin(), "taviro");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    auto parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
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
  App& app = t.app;
};

TEST_F(DiskKindsTest, FoldersAndImagesLoadInOrderWithNoPrompt) {
  // Folder A with lower-case names, as copies of FAT disks often have them.
  const std::string a = Folder('A');
  for (const auto& entry : fs::directory_iterator(a)) {
    std::string lower = entry.path().filename().string();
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
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(ReadAll(b), bytes_before);
}

TEST_F(DiskKindsTest, ArgumentsThatAreNoDisk) {
  const std::string text = t.dir.File("notes.txt");
  t.dir.Write("notes.txt", std::string(2048, 'x'));
  const std::string fat32 = Image('D', 32);
  struct Case {
    std::string argument;
    std::string message;
  };
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  const Case cases[] = {
      {t.dir.File("absent"), "n'existe pas"},
      {text, none},
      {fat32, none + " : il semble être un système de fichiers FAT32"},
      {"/dev/null", none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name({c.argument}), "« " + c.argument + " » : " + c.message) << c.argument;
  }
}

TEST_F(DiskKindsTest, AnImageWithoutItsRosterSaysSoAndNamesTheDisk) {
  const std::string folder = Folder('E');
  fs::remove(fs::path(folder) / "FICGEST.DAT");
  const std::string image = t.dir.File("empty.img");
  ASSERT_TRUE(testing::MakeFatImage(folder, image, 12));
  const std::string reason =
      "contient des fichiers ELEVnn.DAT mais pas de fichier FICGEST.DAT (la liste des inscrits)";
  EXPECT_EQ(Name({image}), "« " + image + " » : " + reason);
  // The same image put in the place of one named at start-up: row 25 says why.
  const std::string named = t.dir.File("e.img");
  fs::copy_file(Image('E', 12), named);
  ASSERT_EQ(Name({named}), "");
  fs::rename(image, named);
  LoadFiles(app);
  EXPECT_EQ(app.data.count(), 0u);
  ASSERT_EQ(t.clock.delays.size(), 2u);
  // Clipped at column 80.
  const std::string shown = ShownAtDelay(0, 25, 1, 80);
  EXPECT_EQ(shown.rfind(" Disque " + named + " : contient des fichiers ELEVnn.DAT", 0), 0u)
      << shown;
  EXPECT_EQ(ShownAtDelay(0, 23, 9, 11 + static_cast<int>(named.size())),
            " Disque : " + named + " ");
  EXPECT_EQ(ShownAtDelay(1, 25, 1, 80),
            testing::PadUtf8(" 0 élève lu sur 0 disque ; aucun fichier refusé.", 80));
}

TEST_F(DiskKindsTest, TheSameDiskTwiceLoadsItsStudentsOnce) {
  const std::string a = Folder('A');
  const std::string b = Image('B', 12);
  ASSERT_EQ(Name({a, b, a}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2", "B3"}));
  ASSERT_EQ(t.clock.delays.size(), 2u);
  EXPECT_EQ(ShownAtDelay(0, 25, 1, 30), " 3 fichiers déjà lus, ignorés.");
  EXPECT_EQ(
      ShownAtDelay(1, 25, 1, 80),
      testing::PadUtf8(" 6 élèves lus sur 3 disques ; aucun fichier refusé ; 3 déjà lus.", 80));
}

TEST_F(DiskKindsTest, TheSameFloppyInsertedTwiceLoadsItsStudentsOnce) {
  disk::WriteDisk(SmallDisk('A'), t.dir.path());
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
  fs::remove(gone);
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"B1", "B2", "B3"}));
  ASSERT_EQ(t.clock.delays.size(), 2u);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  const std::string message = " Disque " + gone + " : n'existe pas.";
  EXPECT_EQ(ShownAtDelay(0, 25, 1, static_cast<int>(message.size())), message);
  EXPECT_EQ(t.clock.delays[1].ms, 1000);
  EXPECT_EQ(ShownAtDelay(1, 25, 1, 80),
            testing::PadUtf8(" 3 élèves lus sur 1 disque ; aucun fichier refusé.", 80));
}

TEST_F(DiskKindsTest, NamedDisksLoadAtStartUpAndAgainFromTheMenu) {
  const std::string a = Folder('A');
  ASSERT_EQ(Name({a}), "");
  // The loading command as the menu runs it: the confirmation, then the same disks.
  Dispatch(app, 1);
  ASSERT_EQ(app.data.count(), 3u);
  t.terminal.Type(key::kEnter);  // Oui
  Dispatch(app, 1);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A2", "A3"}));
}

// ---------------------------------------------------------------------------------
// Images named by a hostile or careless hand, swapped or slow drives, files left out.

using testing::ScopedEnv;

// TMPDIR set to a folder of the test's own for as long as it lives, so that what the
// copy of an image's files leaves there can be seen.
class ScopedTemporaryRoot {
 public:
  explicit ScopedTemporaryRoot(const std::string& folder)
      : folder_((fs::create_directory(folder), folder)), env_("TMPDIR", folder_.c_str()) {}
  const std::string& folder() const { return folder_; }
  bool Empty() const { return fs::is_empty(folder_); }

 private:
  std::string folder_;
  ScopedEnv env_;
};

// PATH with a folder of wrapped tools before the rest, for as long as it lives.
class ScopedToolsFirst {
 public:
  explicit ScopedToolsFirst(const std::string& bin)
      : path_(bin + ":" + std::getenv("PATH")), env_("PATH", path_.c_str()) {}

 private:
  std::string path_;
  ScopedEnv env_;
};

// Works in another directory for as long as it lives.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : before_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~ScopedCwd() { fs::current_path(before_); }

 private:
  fs::path before_;
};

// mtools' own programs, as the PATH of the tests gives them.
std::string RealTool(const char* name) {
  return FindInPath(name).value_or(std::string("/usr/bin/") + name);
}

// A program named `name` in the folder `bin`, a shell script of `body`.
void WriteScript(const std::string& bin, const std::string& name, const std::string& body) {
  fs::create_directories(bin);
  const std::string path = bin + "/" + name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

// A disk of `count` students numbered from 1 whose roster announces `roster`.
disk::Disk NumberedDisk(int count, int roster) {
  disk::Disk d = SmallDisk('N');
  d.students.resize(1);
  for (int n = 2; n <= count; ++n) {
    disk::StudentFile s = d.students[0];
    s.number = n;
    s.surname = "N" + std::to_string(n);
    d.students.push_back(s);
  }
  d.roster_count = roster;
  return d;
}

std::vector<std::string> SurnamesOf(const StudentData& data) {
  std::vector<std::string> names;
  for (const Student& s : data.students) names.push_back(Surname(s.name));
  return names;
}

const std::vector<std::string> kA = {"A1", "A2", "A3"};

TEST_F(DiskKindsTest, HostileImageNamesLoadTheirOwnImageAndRunNothing) {
  const std::string right = Image('A', 12);
  const std::string decoy = Image('K', 12);
  const ScopedCwd cwd(t.dir.path());
  const ScopedEnv variable("S", "k");
  // What a shell or mtools would make of the names below.
  for (const char* expanded : {"k.img", "clsk.img", "cls.img", "x.img", "1.img"}) {
    fs::copy_file(decoy, expanded);
  }
  const char* const names[] = {
      "x$(touch PWNED).img",
      "x`touch PWNED`.img",
      "x;touch PWNED;.img",
      "k.img@@0",
      "cls$S.img",
      "a*b.img",
      "?.img",
      "-i.img",
      "classe a.img",
      "élève ü.img",
      "a\nb.img",
      "'\".img",
  };
  for (const char* name : names) {
    fs::copy_file(right, name);
    // "--": a name that starts with "-" is a DISK, not an option.
    ASSERT_EQ(Name({"--", name}), "") << name;
    FreeStudents(app.data);
    LoadFiles(app);
    EXPECT_EQ(Surnames(), kA) << name;
    fs::remove(name);
    EXPECT_FALSE(fs::exists("PWNED")) << name;
  }
  EXPECT_FALSE(fs::exists(t.dir.File("PWNED")));
}

TEST_F(DiskKindsTest, AnImageRenamedOverDuringAPassIsNotMixedIn) {
  const std::string a = Image('A', 12);
  const std::string b = Image('B', 12);
  ASSERT_EQ(Name({a}), "");
  Disk& disk = *app.disks[0];
  ASSERT_FALSE(disk.Open());
  StudentData data;
  LoadedFiles loaded;
  DiskPassHooks hooks;
  // The roster is read: B takes A's name before the first result file.
  hooks.roster_read = [&](RosterOutcome) { fs::rename(b, a); };
  PassOverDisk(data, disk, loaded, hooks);
  disk.Close();
  EXPECT_EQ(SurnamesOf(data), kA);
  // The next loading opens the disk afresh: B, now in A's place.
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"B1", "B2", "B3"}));
}

TEST_F(DiskKindsTest, AnImageSwappedForAFifoIsRefusedWithoutWaiting) {
  const std::string a = Image('A', 12);
  ASSERT_EQ(Name({a}), "");
  const std::string fifo = t.dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::rename(fifo, a);
  LoadFiles(app);
  EXPECT_EQ(app.data.count(), 0u);
  ASSERT_EQ(t.clock.delays.size(), 2u);
  const std::string shown = ShownAtDelay(0, 25, 1, 80);
  EXPECT_EQ(shown.rfind(" Disque " + a + " : n'est ni un dossier ni une image", 0), 0u) << shown;
}

TEST_F(DiskKindsTest, AMtoolsrcOfTheUserChangesNothing) {
  const std::string image = Image('A', 12);
  const std::string home = t.dir.File("home");
  fs::create_directory(home);
  std::ofstream(home + "/.mtoolsrc") << "this is ( not valid\n";
  const ScopedEnv env("HOME", home.c_str());
  // mtools itself reads that file, and gives up on it.
  const ChildResult plain = RunChild({RealTool("mdir"), "-i", image, "::/"}, {}, 1 << 16);
  ASSERT_NE(plain.exit_status, 0);
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), kA);
}

TEST_F(DiskKindsTest, HiddenAndSystemFilesAreRead) {
  const std::string image = Image('A', 12);
  ASSERT_TRUE(testing::RunMtools({"mattrib", "-i", image, "+h", "::/FICGEST.DAT"}));
  ASSERT_TRUE(testing::RunMtools({"mattrib", "-i", image, "+h", "+s", "::/ELEV02.DAT"}));
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), kA);
}

TEST_F(DiskKindsTest, TwoFilesOfOneNameButForTheCaseAreRefused) {
  // A folder with ELEV02.DAT and elev02.dat (the second holds student 3's bytes).
  const std::string folder = Folder('A');
  fs::copy_file(folder + "/ELEV03.DAT", folder + "/elev02.dat");
  // The same on an image: mtools writes no such pair; a second entry is renamed in place.
  const std::string source = Folder('T');
  fs::copy_file(source + "/ELEV03.DAT", source + "/XLEV02.DAT");
  const std::string image = t.dir.File("twins.img");
  ASSERT_TRUE(testing::MakeFatImage(source, image, 12));
  ASSERT_TRUE(testing::RenameDirectoryEntry(image, "XLEV02  DAT", "ELEV02  DAT", 0x18));

  for (const std::string& named : {folder, image}) {
    ASSERT_EQ(Name({named}), "") << named;
    const ExportRequest request{t.dir.File("twins.csv"), ExportFormat::kCsv, ','};
    const auto result = RunExport(request, app.disks);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << named;
    EXPECT_EQ(std::get<std::string>(result),
              "10 fichiers CSV écrits à côté de « " + request.file +
                  " » : 2 élèves lus sur 1 disque ; 1 fichier refusé (1 nom en double).")
        << named;
  }
  // The disk in the drive alike, with no word, as every refused file there.
  t.app.paths.data_prefix = folder + "/";
  app.disks.clear();
  t.terminal.Type({' ', key::kEsc});
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A3"}));
}

TEST_F(DiskKindsTest, ARosterAnnouncingMoreStudentsThanFilesIsSaid) {
  const std::string folder = t.dir.File("court");
  disk::WriteDisk(NumberedDisk(20, 21), folder);
  ASSERT_EQ(Name({folder}), "");
  const ExportRequest request{t.dir.File("court.csv"), ExportFormat::kCsv, ','};
  const auto result = RunExport(request, app.disks);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result),
            "10 fichiers CSV écrits à côté de « " + request.file +
                " » : 20 élèves lus sur 1 disque ; aucun fichier refusé ; 1 fichier manquant "
                "(« " +
                folder + " » : 20 fichiers pour 21 inscrits).");
  // Row 25 after the loading: the same, as much as it holds.
  LoadFiles(app);
  ASSERT_EQ(app.data.count(), 20u);
  EXPECT_EQ(ShownAtDelay(t.clock.delays.size() - 1, 25, 1, 80),
            testing::PadUtf8(
                " 20 élèves lus sur 1 disque ; aucun fichier refusé ; 1 fichier manquant.", 80));
}

TEST_F(DiskKindsTest, AListingPastAMebibyteIsReadWhole) {
  // A FAT16 root of 4096 entries may list 4 MiB of long names: mdir, through a wrapper,
  // writes 2 MiB of them before the disk's own.
  const std::string image = t.dir.File("long.img");
  ASSERT_TRUE(testing::MakeFatImage(Folder('A'), image, 16, {"-r", "4096"}));
  std::string long_name;
  while (long_name.size() < 230) long_name += "日本語の長いファイル名";
  std::string names;
  for (int n = 0; names.size() < (std::size_t{2} << 20); ++n) {
    names += "::/" + long_name + std::to_string(n) + ".txt\n";
  }
  t.dir.Write("names.txt", names);
  const std::string bin = t.dir.File("bin");
  WriteScript(
      bin, "mdir",
      "/bin/cat '" + t.dir.File("names.txt") + "'\nexec '" + RealTool("mdir") + "' \"$@\"\n");
  const ScopedToolsFirst tools_first(bin);
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), kA);
  // More than a floppy's root of 224 entries can list: refused, never cut.
  const std::string floppy = Image('B', 12);
  EXPECT_EQ(Name({floppy}), "« " + floppy +
                                " » : la liste de ses fichiers est plus longue que sa racine ne le "
                                "permet");
}

TEST_F(DiskKindsTest, AResultFileFarLargerThanItsRecordsIsReadToItsLimit) {
  // Student 2's file followed by 6 MiB: the student is read from its first records.
  const std::string folder = Folder('A');
  std::ofstream(folder + "/ELEV02.DAT", std::ios::app) << std::string(std::size_t{6} << 20, 'x');
  const std::string image = t.dir.File("large.img");
  ASSERT_TRUE(testing::MakeFatImage(folder, image, 16));
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), kA);

  // A file without end (an mtype that writes for ever): the file the listing shows past
  // its limit is read alone, and that read stops at the limit; the others come whole
  // from the one copy.
  const std::string bin = t.dir.File("bin");
  WriteScript(bin, "mtype",
              "case \"$3\" in *FICGEST.DAT) exec '" + RealTool("mtype") +
                  "' \"$@\";; esac\nexec /bin/cat /dev/zero\n");
  const ScopedToolsFirst tools_first(bin);
  ASSERT_EQ(Name({image}), "");
  Disk& disk = *app.disks[0];
  ASSERT_FALSE(disk.Open());
  StudentData data;
  LoadedFiles loaded;
  const DiskTally tally = PassOverDisk(data, disk, loaded);
  EXPECT_EQ(SurnamesOf(data), (std::vector<std::string>{"A1", "A3"}));
  EXPECT_EQ(tally.Count(FileOutcome::kNoStudent), 1);  // 1664 zero bytes
  EXPECT_FALSE(tally.failure);
}

// The wrappers of mdir, mtype and mcopy in `bin`, which note each run in `log` (the
// program's name and its last argument) before they run the real one.
void WriteCountingTools(const std::string& bin, const std::string& log) {
  for (const char* tool : {"mdir", "mtype", "mcopy"}) {
    WriteScript(bin, tool,
                "for last; do :; done\necho \"" + std::string(tool) + " $last\" >> '" + log +
                    "'\nexec '" + RealTool(tool) + "' \"$@\"\n");
  }
}

TEST_F(DiskKindsTest, AnImageIsReadWithOneListingAndOneCopy) {
  const std::string image = Image('A', 12);
  // Last written an hour ago, as a trainer's images are.
  fs::last_write_time(image, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const ScopedTemporaryRoot temporary(t.dir.File("tmp"));
  const std::string log = t.dir.File("runs.txt");
  WriteCountingTools(t.dir.File("bin"), log);
  const ScopedToolsFirst tools_first(t.dir.File("bin"));
  // The listing of the start-up's look at the disk is the first loading's: one mdir in
  // all, then one mcopy of the roster and the three files into a private folder.
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), kA);
  std::vector<std::string> runs = testing::Lines(ReadAll(log));
  ASSERT_EQ(runs.size(), 2u) << ReadAll(log);
  EXPECT_EQ(runs[0], "mdir ::/");
  EXPECT_EQ(runs[1].rfind("mcopy " + temporary.folder() + "/taviro-", 0), 0u) << runs[1];
  EXPECT_TRUE(temporary.Empty());
  // " Fichiers " again: the disk is looked at afresh.
  t.terminal.Type(key::kEnter);  // Oui
  Dispatch(app, 1);
  EXPECT_EQ(Surnames(), kA);
  runs = testing::Lines(ReadAll(log));
  ASSERT_EQ(runs.size(), 4u) << ReadAll(log);
  EXPECT_EQ(runs[2], "mdir ::/");
  EXPECT_EQ(runs[3].rfind("mcopy ", 0), 0u);
  EXPECT_TRUE(temporary.Empty());
}

// The start-up's listing is not taken again for an image changed since, nor for one
// written just before it (a change in the same tick would leave its times as they were).
TEST_F(DiskKindsTest, AnImageChangedSinceTheStartUpIsListedAgain) {
  const std::string changed = Image('A', 12);
  fs::last_write_time(changed, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string fresh = Image('B', 12);
  const std::string log = t.dir.File("runs.txt");
  WriteCountingTools(t.dir.File("bin"), log);
  const ScopedToolsFirst tools_first(t.dir.File("bin"));
  ASSERT_EQ(Name({changed, fresh}), "");
  ASSERT_TRUE(testing::RunMtools({"mdel", "-i", changed, "::/ELEV03.DAT"}));
  LoadFiles(app);
  EXPECT_EQ(Surnames(), (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3"}));
  // Two looks at start-up, then each disk listed again and copied.
  const std::vector<std::string> runs = testing::Lines(ReadAll(log));
  ASSERT_EQ(runs.size(), 6u) << ReadAll(log);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "mdir ::/"), 4);
}

TEST_F(DiskKindsTest, AFileTheCopyDoesNotGiveWholeIsReadAlone) {
  // mcopy, through a wrapper, leaves ELEV02.DAT cut short (a bad sector, a chain shorter
  // than its size): that file is read again with mtype.
  const std::string image = Image('A', 12);
  const std::string bin = t.dir.File("bin");
  WriteScript(bin, "mcopy",
              "for last; do :; done\n'" + RealTool("mcopy") +
                  "' \"$@\"\n/usr/bin/truncate -s 100 \"$last/ELEV02.DAT\"\n");
  const ScopedToolsFirst tools_first(bin);
  ASSERT_EQ(Name({image}), "");
  LoadFiles(app);
  EXPECT_EQ(Surnames(), kA);
}

TEST_F(DiskKindsTest, EscStopsASlowReadAndTheDisksNameShowsAtOnce) {
  const std::string a = Image('A', 12);
  const std::string b = Image('B', 12);
  const ScopedTemporaryRoot temporary(t.dir.File("tmp"));
  const std::string bin = t.dir.File("bin");
  for (const char* tool : {"mdir", "mcopy"}) {
    WriteScript(bin, tool, "/bin/sleep 0.3\nexec '" + RealTool(tool) + "' \"$@\"\n");
  }
  const ScopedToolsFirst tools_first(bin);
  ASSERT_EQ(Name({a, b}), "");
  // Shown before the slow read: the disk's name and what the loading does.
  bool name_shown = false;
  t.terminal.on_present = [&](const ScreenCells& cells) {
    name_shown =
        name_shown ||
        (testing::TextAt(cells, 23, 9, 11 + static_cast<int>(a.size())) == " Disque : " + a + " " &&
         testing::TextAt(cells, 25, 1, 35) == " Recherche du fichier de données...");
  };
  t.terminal.TypeAhead(key::kEsc);
  LoadFiles(app);
  EXPECT_TRUE(name_shown);
  EXPECT_EQ(app.data.count(), 0u);
  // The read given up is the disk's refusal; the second disk is not read; the copy's
  // folder is gone.
  ASSERT_EQ(t.clock.delays.size(), 2u);
  EXPECT_EQ(ShownAtDelay(0, 25, 1, 80),
            testing::PadUtf8((" Disque " + a + " : lecture interrompue.").c_str(), 80));
  EXPECT_EQ(ShownAtDelay(1, 25, 1, 80),
            testing::PadUtf8(" 0 élève lu sur 0 disque ; aucun fichier refusé.", 80));
  EXPECT_TRUE(temporary.Empty());
}

// SIGTERM, SIGINT or SIGHUP while mcopy copies an image's files: the copy is ended and
// its folder removed before the signal ends the program.
TEST_F(DiskKindsTest, AnEndingSignalDuringTheCopyLeavesNoFolderBehind) {
  const std::string image = Image('A', 12);
  const ScopedTemporaryRoot temporary(t.dir.File("tmp"));
  const std::string bin = t.dir.File("bin");
  // It copies, then waits as a slow drive would before it ends.
  WriteScript(bin, "mcopy", "'" + RealTool("mcopy") + "' \"$@\"\nexec /bin/sleep 37\n");
  const ScopedToolsFirst tools_first(bin);
  ASSERT_EQ(Name({image}), "");
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const int ended = testing::InChild([&] {
      Disk& disk = *app.disks[0];
      if (disk.Open()) return 1;
      StudentData data;
      LoadedFiles loaded;
      DiskPassHooks hooks;
      int turns = 0;
      hooks.watch = [&] {
        if (++turns == 30) ::raise(sig);  // 0.3 s into the copy
        return true;
      };
      PassOverDisk(data, disk, loaded, hooks);
      return 2;
    });
    EXPECT_EQ(ended, -sig) << sig;
    EXPECT_TRUE(temporary.Empty()) << sig;
    EXPECT_TRUE(
        testing::NoProcessSoon(std::string("/bin/sleep\0"
                                           "37",
                                           13)))
        << sig;
  }
}

TEST_F(DiskKindsTest, ADiskRefusedSaysWhyInWordsToActOn) {
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  // Folders: empty, result files alone, the disk one folder down, two rosters.
  const std::string empty = t.dir.File("vide");
  fs::create_directory(empty);
  const std::string results = Folder('R');
  fs::remove(results + "/FICGEST.DAT");
  const std::string parent = t.dir.File("cle");
  disk::WriteDisk(SmallDisk('P'), parent + "/CLASSE");
  const std::string twins = Folder('W');
  fs::copy_file(twins + "/FICGEST.DAT", twins + "/ficgest.dat");
  // An image whose disk is one folder down.
  const std::string below = t.dir.File("dossier.img");
  ASSERT_TRUE(testing::MakeFatImage(empty, below, 12));
  ASSERT_TRUE(testing::RunMtools({"mmd", "-i", below, "::/CLASSE"}));
  std::vector<std::string> copy = {"mcopy", "-i", below};
  for (const auto& entry : fs::directory_iterator(parent + "/CLASSE")) {
    copy.push_back(entry.path().string());
  }
  copy.push_back("::/CLASSE/");
  ASSERT_TRUE(testing::RunMtools(copy));
  // Files that are no FAT12 or FAT16 disk.
  const auto file = [&](const std::string& name, std::string bytes) {
    t.dir.Write(name, bytes);
    return t.dir.File(name);
  };
  std::string ext(2048, '\0');
  ext.replace(1080, 2, "\x53\xEF");
  std::string iso(40000, '\0');
  iso.replace(32769, 5, "CD001");
  std::string mbr(1024, '\0');
  mbr.replace(510, 2, "\x55\xAA");
  mbr[446 + 4] = 0x0C;
  struct Case {
    std::string argument;
    std::string message;
  };
  const Case cases[] = {
      {empty, "ne contient pas de fichier FICGEST.DAT"},
      {results,
       "contient des fichiers ELEVnn.DAT mais pas de fichier FICGEST.DAT (la liste des inscrits)"},
      {parent,
       "ne contient pas de fichier FICGEST.DAT, mais son dossier « CLASSE » en contient "
       "un : nommez « " +
           parent + "/CLASSE »"},
      {twins, "contient deux fichiers FICGEST.DAT, à la casse près (FICGEST.DAT et ficgest.dat)"},
      {below,
       "ne contient pas de fichier FICGEST.DAT à sa racine, mais son dossier « CLASSE » en "
       "contient un ; TAVIRO ne lit que la racine d'une image"},
      {file("vide.img", ""), none + " : le fichier est vide"},
      {file("a.zip", std::string("PK\x03\x04", 4) + std::string(600, 'z')),
       none + " : il semble être une archive zip ; extrayez-en les fichiers dans un dossier"},
      {file("a.img.gz", std::string("\x1F\x8B\x08\x00", 4) + std::string(600, 'z')),
       none + " : il semble être une archive gzip ; décompressez-la d'abord"},
      {file("linux.img", ext),
       none + " : il semble être un système de fichiers ext2, ext3 ou ext4"},
      {file("cd.iso", iso), none + " : il semble être une image de CD ou de DVD (ISO 9660)"},
      {file("disque.img", mbr),
       none + " : il semble être l'image d'un disque partitionné (table MBR)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name({c.argument}), "« " + c.argument + " » : " + c.message) << c.argument;
  }
}

}  // namespace
}  // namespace taviro
