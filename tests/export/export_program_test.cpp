// taviro --export as a script runs it: no terminal, nothing on standard output, one line
// on standard error, and the exit status; the file is written whole or not at all.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "disk_writer.hpp"
#include "support/child_process.hpp"
#include "support/disk_image.hpp"
#include "support/full_student.hpp"
#include "support/run_program.hpp"

extern char** environ;

namespace taviro {
namespace {

using testing::ProgramRun;

const std::string kTryHelp = "\nEssayez « taviro --help »\n";

disk::Disk OneStudent() {
  disk::StudentFile s;
  s.number = 1;
  s.surname = "Martin";
  s.first_name = "Paul";
  s.last_series = 1;
  s.t = {{100, 20, 70, 100}};
  s.a = {{6, 50}};
  disk::Disk d;
  d.students = {s};
  return d;
}

class ExportProgramTest : public ::testing::Test {
 protected:
  ExportProgramTest() {
    disk::WriteDisk(OneStudent(), disk);
    std::filesystem::create_directory(empty);
    dir.Write("notes.txt", "pas un disque");
  }

  ProgramRun Run(std::vector<std::string> args, std::vector<std::string> before = {}) const {
    args.insert(args.begin(), TAVIRO_BINARY);
    args.insert(args.begin(), before.begin(), before.end());
    return testing::RunProgram(runs, std::move(args));
  }
  testing::TempDir dir;
  testing::TempDir out;
  testing::TempDir runs;  // the programs' outputs
  const std::string disk = dir.File("disque");
  const std::string empty = dir.File("vide");
};

TEST_F(ExportProgramTest, WritesTheWorkbookWithNoTerminal) {
  const std::string file = out.File("classe.xlsx");
  const ProgramRun run = Run({"--export=" + file, disk});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "taviro : « " + file + " » écrit : 1 élève lu sur 1 disque ; aucun fichier refusé.\n");
  EXPECT_EQ(out.Names(), std::vector<std::string>{"classe.xlsx"});
}

// With a sample, the line ends with how many students it holds.
TEST_F(ExportProgramTest, SaysHowManyStudentsTheSampleHolds) {
  const std::string file = out.File("classe.xlsx");
  const std::string read =
      "taviro : « " + file + " » écrit : 1 élève lu sur 1 disque ; aucun fichier refusé";
  const struct {
    std::vector<std::string> criteria;
    std::string err;
  } cases[] = {
      {{"--sample"}, read + " ; 1 élève dans l'échantillon.\n"},
      {{"--sample", "--born=2150"}, read + " ; l'échantillon est vide.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--export=" + file};
    args.insert(args.end(), c.criteria.begin(), c.criteria.end());
    args.push_back(disk);
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.status, 0) << c.criteria.back();
    EXPECT_EQ(run.err, c.err) << c.criteria.back();
  }
}

TEST_F(ExportProgramTest, ReadsFatImages) {
  const std::string image = dir.File("a.img");
  ASSERT_TRUE(testing::MakeFatImage(disk, image, 12));
  const ProgramRun run = Run({"--export=" + out.File("classe.csv"), "--separator=;", image});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(out.Names().size(), 10u);
}

// A name is data: mtools never sees it, so no shell expands it.
TEST_F(ExportProgramTest, AnImageNameRunsNothing) {
  const std::string name = "x$(touch PWNED)`touch PWNED`.img";
  ASSERT_TRUE(testing::MakeFatImage(disk, dir.File("a.img"), 12));
  std::filesystem::rename(dir.File("a.img"), dir.File(name));
  const ProgramRun run =
      Run({"--export=" + out.File("classe.csv"), name}, {"env", "-C", dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "taviro : 10 fichiers CSV écrits à côté de « " + out.File("classe.csv") +
                         " » : 1 élève lu sur 1 disque ; aucun fichier refusé.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("PWNED")));
}

TEST_F(ExportProgramTest, BadInputGivesOneLineAndNoFile) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string xlsx = out.File("classe.xlsx");
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  const Case cases[] = {
      {{"--export=" + xlsx}, 2, "« --export » : il faut au moins un DISQUE à lire" + kTryHelp},
      {{"--separator=;", disk}, 2, "« --separator » : ne va qu'avec --export" + kTryHelp},
      {{"--export=" + out.File("classe.ods"), disk},
       2,
       "« " + out.File("classe.ods") + " » : le nom du fichier doit finir par .xlsx ou .csv" +
           kTryHelp},
      {{"--export=" + xlsx, "--separator=;", disk},
       2,
       "« --separator » : ne sert qu'à l'export en .csv" + kTryHelp},
      {{"--no-bom", disk}, 2, "« --no-bom » : ne va qu'avec --export" + kTryHelp},
      {{"--export=" + xlsx, "--no-bom", disk},
       2,
       "« --no-bom » : ne sert qu'à l'export en .csv" + kTryHelp},
      {{"--export=" + out.File("c.csv"), "--no-bom=non", disk},
       2,
       "« --no-bom » : l'option ne prend pas de valeur" + kTryHelp},
      {{"--export=" + out.File("c.csv"), "--separator=.", disk},
       2,
       "« . » : séparateur inconnu (virgule, point-virgule ou tabulation)" + kTryHelp},
      {{"--export"}, 2, "« --export » : il manque la valeur de l'option" + kTryHelp},
      {{"--export=" + xlsx, dir.File("absent")},
       2,
       "« " + dir.File("absent") + " » : n'existe pas" + kTryHelp},
      {{"--export=" + xlsx, dir.File("notes.txt")},
       2,
       "« " + dir.File("notes.txt") + " » : " + none + kTryHelp},
      // A target there already that is no regular file.
      {{"--export=" + out.path() + "dossier.xlsx", disk},
       2,
       "« " + out.path() + "dossier.xlsx » : est un dossier" + kTryHelp},
      // A disk without its roster is named with the command line, as the program started
      // on it with no export is.
      {{"--export=" + xlsx, disk, empty},
       2,
       "« " + empty + " » : ne contient pas de fichier FICGEST.DAT" + kTryHelp},
      {{disk, empty}, 2, "« " + empty + " » : ne contient pas de fichier FICGEST.DAT" + kTryHelp},
      // Found while reading or writing: failures, not usage errors.
      {{"--export=" + out.File("nul/classe.xlsx"), disk},
       1,
       "« " + out.File("nul/classe.xlsx") + " » : le dossier n'existe pas\n"},
      {{"--export=" + out.File("nul/classe.csv"), disk},
       1,
       "« " + out.File("nul/classe-eleves.csv") + " » : le dossier n'existe pas\n"},
  };
  std::filesystem::create_directory(out.File("dossier.xlsx"));
  for (const Case& c : cases) {
    const ProgramRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, "taviro : " + c.err) << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
    EXPECT_EQ(out.Names(), std::vector<std::string>{"dossier.xlsx"}) << c.args[0];
  }
}

// A disk that fills up while the file is written: the file that was there stays whole,
// and no temporary file is left. The file size limit stands in for a full disk.
TEST_F(ExportProgramTest, NoRoomLeavesTheOldFileWhole) {
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);  // the program then sees EFBIG, not the signal
  for (const std::string name : {"classe.xlsx", "classe.csv"}) {
    const std::string file = out.File(name);
    const std::string first_csv = out.File("classe-eleves.csv");
    out.Write(name, "l'ancien fichier");
    out.Write("classe-eleves.csv", "l'ancien fichier");
    const ProgramRun run = Run({"--export=" + file, disk}, {"prlimit", "--fsize=100"});
    EXPECT_EQ(run.status, 1) << name;
    const bool xlsx = name.ends_with(".xlsx");
    EXPECT_EQ(run.err,
              "taviro : « " + (xlsx ? file : first_csv) + " » : plus de place sur le disque\n")
        << name;
    std::ifstream in(xlsx ? file : first_csv);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "l'ancien fichier") << name;
    EXPECT_EQ(out.Names(), (std::vector<std::string>{"classe-eleves.csv", name})) << name;
    std::filesystem::remove(file);
  }
  sigaction(SIGXFSZ, &before, nullptr);
}

// A full class: 40 students, each with 13 T tests, told apart by the disk's number.
disk::Disk FullDisk(int disk_number) {
  disk::Disk d;
  for (int n = 1; n <= 40; ++n)
    d.students.push_back(testing::FullStudent(n, disk_number * 100 + n, 13));
  return d;
}

// SIGINT, SIGTERM or SIGHUP while the export writes its file or files: the program dies
// of the signal, the files that were there stay whole, and no temporary file is left.
TEST_F(ExportProgramTest, AnEndingSignalWhileWritingLeavesNoTemporaryFile) {
  std::vector<std::string> disks;
  for (int n = 1; n <= 12; ++n) {
    disks.push_back(dir.File("plein" + std::to_string(n)));
    disk::WriteDisk(FullDisk(n), disks.back());
  }
  const auto old_files = [&] {
    for (const std::string& name : out.Names()) std::filesystem::remove(out.File(name));
    out.Write("classe.xlsx", "l'ancien fichier");
    out.Write("classe-T.csv", "l'ancien fichier");
  };
  for (const std::string name : {"classe.xlsx", "classe.csv"}) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
      const std::string what = name + " " + std::to_string(sig);
      std::vector<std::string> args = {TAVIRO_BINARY, "--export=" + out.File(name)};
      args.insert(args.end(), disks.begin(), disks.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      bool caught = false;
      for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        old_files();
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        while (!caught && waitpid(pid, &status, WNOHANG) == 0) {
          if (!testing::HoldsFileIn(pid, out.path())) continue;
          kill(pid, sig);
          waitpid(pid, &status, 0);
          caught = true;
        }
        if (!caught) continue;  // written before the signal could go: again
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << what;
        EXPECT_EQ(out.Names(), (std::vector<std::string>{"classe-T.csv", "classe.xlsx"})) << what;
        for (const std::string old : {"classe.xlsx", "classe-T.csv"}) {
          std::ifstream in(out.File(old));
          EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "l'ancien fichier")
              << what;
        }
      }
      EXPECT_TRUE(caught) << what << ": each export ended before the signal could go";
    }
  }
}

}  // namespace
}  // namespace taviro
