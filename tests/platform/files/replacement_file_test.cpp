// A file written anew (an export, a PDF): the target holds the old file or the whole new
// one, never a temporary file, whatever ends the program meanwhile.
#include "platform/files/replacement_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

namespace fs = std::filesystem;
using Temporary = ReplacementFile::Temporary;

using testing::ReadAll;

struct stat StatOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status;
}

std::optional<std::string> Replace(const std::string& target, const std::string& bytes,
                                   Temporary temporary = Temporary::kAnonymous) {
  ReplacementFile file(target, temporary);
  if (auto failed = file.Create()) return failed;
  if (auto failed = file.Write(bytes)) return failed;
  return file.Commit();
}

TEST(ReplacementFileTest, NoNameButTheTargetsUntilTheRenameThenTheNewFileWhole) {
  for (const Temporary temporary : {Temporary::kAnonymous, Temporary::kNamed}) {
    testing::TempDir dir;
    dir.Write("classe.pdf", "ancien");
    const std::string target = dir.File("classe.pdf");
    ReplacementFile file(target, temporary);
    ASSERT_EQ(file.Create(), std::nullopt);
    ASSERT_EQ(file.Write("nouveau"), std::nullopt);
    // Never under the target's name; with O_TMPFILE under no name at all.
    EXPECT_EQ(ReadAll(target), "ancien");
    const std::vector<std::string> names = dir.Names();
    if (temporary == Temporary::kAnonymous) {
      EXPECT_EQ(names, std::vector<std::string>{"classe.pdf"});
    } else {
      ASSERT_EQ(names.size(), 2u);
      EXPECT_EQ(names[0].rfind(".classe.pdf.tmp-", 0), 0u) << names[0];
    }
    ASSERT_EQ(file.Seal(), std::nullopt);
    EXPECT_EQ(ReadAll(target), "ancien");
    ASSERT_EQ(file.Commit(), std::nullopt);
    EXPECT_EQ(ReadAll(target), "nouveau");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"classe.pdf"});
  }
}

// A shell's redirection keeps a file's mode and owner; so does a replacement.
TEST(ReplacementFileTest, TheModeAndOwnerOfTheReplacedFileAreKept) {
  testing::TempDir dir;
  for (const mode_t mode : {0600, 0640, 0604, 0664, 0755}) {
    dir.Write("classe.xlsx", "ancien");
    chmod(dir.File("classe.xlsx").c_str(), mode);
    ASSERT_EQ(Replace(dir.File("classe.xlsx"), "nouveau"), std::nullopt);
    EXPECT_EQ(StatOf(dir.File("classe.xlsx")).st_mode & 07777, mode) << std::oct << mode;
  }
  // A new file takes the umask's permissions, as any file the user makes.
  const mode_t mask = umask(027);
  ASSERT_EQ(Replace(dir.File("neuf.xlsx"), "x"), std::nullopt);
  umask(mask);
  EXPECT_EQ(StatOf(dir.File("neuf.xlsx")).st_mode & 07777, 0640u);
  if (geteuid() != 0) GTEST_SKIP() << "another owner needs root";
  ASSERT_EQ(chown(dir.File("classe.xlsx").c_str(), 4321, 8765), 0);
  ASSERT_EQ(Replace(dir.File("classe.xlsx"), "encore"), std::nullopt);
  EXPECT_EQ(StatOf(dir.File("classe.xlsx")).st_uid, 4321u);
  EXPECT_EQ(StatOf(dir.File("classe.xlsx")).st_gid, 8765u);
  EXPECT_EQ(StatOf(dir.File("classe.xlsx")).st_mode & 07777, 0755u);
}

// The link stays a link; the file it names is replaced in its own folder, and a link to
// nothing yet makes that file, as a shell's redirection would.
TEST(ReplacementFileTest, ALinksFileIsReplacedInItsOwnFolder) {
  testing::TempDir dir;
  testing::TempDir elsewhere;
  elsewhere.Write("vrai.pdf", "ancien");
  fs::create_symlink(elsewhere.File("vrai.pdf"), dir.File("absolu.pdf"));
  fs::create_directory(dir.File("sous"));
  fs::create_symlink("../absolu.pdf", dir.File("sous/relatif.pdf"));
  fs::create_symlink(elsewhere.File("a-venir.pdf"), dir.File("pendant.pdf"));
  for (const std::string& link : {dir.File("absolu.pdf"), dir.File("sous/relatif.pdf")}) {
    for (const Temporary temporary : {Temporary::kAnonymous, Temporary::kNamed}) {
      ASSERT_EQ(Replace(link, link, temporary), std::nullopt) << link;
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(ReadAll(elsewhere.File("vrai.pdf")), link);
    }
  }
  ASSERT_EQ(Replace(dir.File("pendant.pdf"), "nouveau"), std::nullopt);
  EXPECT_EQ(ReadAll(elsewhere.File("a-venir.pdf")), "nouveau");
  EXPECT_EQ(elsewhere.Names(), (std::vector<std::string>{"a-venir.pdf", "vrai.pdf"}));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"absolu.pdf", "pendant.pdf", "sous"}));
}

TEST(ReplacementFileTest, WhatIsNoRegularFileOrMayNotBeWrittenIsRefused) {
  testing::TempDir dir;
  fs::create_directory(dir.File("dossier"));
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  fs::create_symlink(dir.File("fifo"), dir.File("lien-fifo"));
  dir.Write("lecture-seule", "ancien");
  chmod(dir.File("lecture-seule").c_str(), 0444);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  dir.File("prise").copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(sock);
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("dossier"), "est un dossier"},
      {dir.File("fifo"), "est une FIFO, pas un fichier ordinaire"},
      {dir.File("lien-fifo"), "est une FIFO, pas un fichier ordinaire"},
      {dir.File("prise"), "est une socket, pas un fichier ordinaire"},
      {"/dev/null", "est un périphérique, pas un fichier ordinaire"},
      {dir.File("lecture-seule"), "n'est pas accessible en écriture"},
      {dir.File("absent/x.pdf"), "le dossier n'existe pas"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplacementRefusal(c.target), c.reason) << c.target;
    EXPECT_EQ(Replace(c.target, "nouveau"), c.reason) << c.target;
  }
  EXPECT_EQ(ReadAll(dir.File("lecture-seule")), "ancien");
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{"dossier", "fifo", "lecture-seule", "lien-fifo", "prise"}));
  EXPECT_TRUE(fs::is_empty(dir.File("dossier")));
}

// The files of a set are checked again before the first rename: a target that went
// bad meanwhile replaces none; a rename that fails anyway says which were replaced.
TEST(ReplacementFileTest, ASetIsReplacedWholeOrSaysWhichFilesWereReplaced) {
  testing::TempDir dir;
  const std::vector<std::string> names = {"a.csv", "b.csv", "c.csv"};
  const auto prepare = [&](std::vector<std::unique_ptr<ReplacementFile>>& files) {
    std::vector<ReplacementFile*> set;
    for (const std::string& name : names) {
      dir.Write(name, "ancien");
      files.push_back(std::make_unique<ReplacementFile>(dir.File(name), Temporary::kNamed));
      EXPECT_EQ(files.back()->Create(), std::nullopt);
      EXPECT_EQ(files.back()->Write("nouveau"), std::nullopt);
      EXPECT_EQ(files.back()->Seal(), std::nullopt);
      set.push_back(files.back().get());
    }
    return set;
  };
  {
    std::vector<std::unique_ptr<ReplacementFile>> files;
    const auto set = prepare(files);
    fs::remove(dir.File("b.csv"));
    fs::create_directory(dir.File("b.csv"));
    EXPECT_EQ(CommitTogether(set), "« " + dir.File("b.csv") + " » : est un dossier");
    EXPECT_EQ(ReadAll(dir.File("a.csv")), "ancien");
    EXPECT_EQ(ReadAll(dir.File("c.csv")), "ancien");
    fs::remove(dir.File("b.csv"));
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.csv", "c.csv"}));
  {
    std::vector<std::unique_ptr<ReplacementFile>> files;
    const auto set = prepare(files);
    // The last file's temporary name is gone (a full folder, a disk removed...).
    fs::remove(files.back()->temporary_name());
    EXPECT_EQ(CommitTogether(set), "« " + dir.File("c.csv") +
                                       " » : le dossier n'existe pas ; déjà remplacés : « " +
                                       dir.File("a.csv") + " », « " + dir.File("b.csv") + " »");
    EXPECT_EQ(ReadAll(dir.File("a.csv")), "nouveau");
    EXPECT_EQ(ReadAll(dir.File("c.csv")), "ancien");
  }
  EXPECT_EQ(dir.Names(), names);
}

// A handler as the terminal's: it leaves a mark, then the signal ends the program.
void MarkAndDie(int sig) {
  const int fd = open("signal-seen", O_WRONLY | O_CREAT, 0600);
  if (fd >= 0) close(fd);
  raise(sig);
}

// SIGINT, SIGTERM and SIGHUP end the program while the file is written or waits for its
// rename: no temporary file is left, the target is untouched, and the program's own
// handler of the signal (the terminal's) still runs.
TEST(ReplacementFileTest, AnEndingSignalLeavesNoTemporaryFile) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const Temporary temporary : {Temporary::kAnonymous, Temporary::kNamed}) {
      for (const bool sealed : {false, true}) {
        for (const bool own_handler : {false, true}) {
          testing::TempDir dir;
          dir.Write("classe.pdf", "ancien");
          const int ended = testing::InChild([&] {
            if (own_handler) {
              if (chdir(dir.path().c_str()) != 0) return 1;
              struct sigaction action {};
              action.sa_handler = MarkAndDie;
              action.sa_flags = SA_RESETHAND | SA_NODEFER;
              sigaction(sig, &action, nullptr);
            }
            ReplacementFile file(dir.File("classe.pdf"), temporary);
            if (file.Create() || file.Write(std::string(1 << 20, 'x'))) return 2;
            if (sealed && file.Seal()) return 3;
            raise(sig);
            return 4;
          });
          const std::string what = std::to_string(sig) + (sealed ? " sealed" : " open") +
                                   (temporary == Temporary::kNamed ? " named" : "") +
                                   (own_handler ? " handler" : "");
          EXPECT_EQ(ended, -sig) << what;
          EXPECT_EQ(ReadAll(dir.File("classe.pdf")), "ancien") << what;
          const std::vector<std::string> expected =
              own_handler ? std::vector<std::string>{"classe.pdf", "signal-seen"}
                          : std::vector<std::string>{"classe.pdf"};
          EXPECT_EQ(dir.Names(), expected) << what;
        }
      }
    }
  }
}

// nohup: an ignored SIGHUP ends nothing and removes nothing; the file is committed.
TEST(ReplacementFileTest, AnIgnoredSignalStaysIgnored) {
  testing::TempDir dir;
  EXPECT_EQ(testing::InChild([&] {
              signal(SIGHUP, SIG_IGN);
              ReplacementFile file(dir.File("classe.pdf"), Temporary::kNamed);
              if (file.Create() || file.Write("nouveau")) return 1;
              raise(SIGHUP);
              if (file.Commit()) return 2;
              struct sigaction now {};
              sigaction(SIGHUP, nullptr, &now);
              return now.sa_handler == SIG_IGN ? 0 : 3;
            }),
            0);
  EXPECT_EQ(ReadAll(dir.File("classe.pdf")), "nouveau");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"classe.pdf"});
}

}  // namespace
}  // namespace taviro
