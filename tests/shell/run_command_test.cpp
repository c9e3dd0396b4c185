// taviro --run as a script or cron runs it: the pages of the automatic run with no screen,
// a file per student, the summary on standard error, the exit status, the settings file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "disk_writer.hpp"
#include "support/full_student.hpp"
#include "support/pdf_document.hpp"
#include "support/pdf_sheets.hpp"
#include "support/pty_program.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

using testing::ProgramRun;
using testing::RunCommand;

using testing::ReadAll;

disk::StudentFile Named(int number, const std::string& surname, const std::string& first,
                        int birth_year) {
  disk::StudentFile s = testing::FullStudent(number, number, 3);
  s.surname = Cp(surname);
  s.first_name = Cp(first);
  s.birth_year = birth_year;
  return s;
}

// Two students of one name, names a file name cannot hold as they are, and one born
// outside the sample of 1975 to 1985.
disk::Disk Class() {
  disk::Disk d;
  d.students = {Named(1, "Dupont", "Jean", 80), Named(2, "Dupont", "Jean", 81),
                Named(3, "O/Neil", "Anne Marie", 77), Named(4, "Lefèvre", "Zo\x01é", 83),
                Named(5, "Martin", "Paul", 90)};
  return d;
}

class RunCommandTest : public ::testing::Test {
 protected:
  RunCommandTest() {
    disk::WriteDisk(Class(), disk);
    std::filesystem::create_directory(out.File("rapports"));
  }

  // The program in the folder `out`, with the settings of `config` (none there: none).
  ProgramRun Run(std::vector<std::string> args) const {
    args.insert(args.begin(),
                {"env", "-C", out.path(), "XDG_CONFIG_HOME=" + config.path(), TAVIRO_BINARY});
    return testing::RunProgram(runs, std::move(args));
  }

  testing::TempDir dir;
  testing::TempDir out;     // where it runs and writes
  testing::TempDir config;  // XDG_CONFIG_HOME
  testing::TempDir runs;    // the program's outputs
  const std::string disk = dir.File("classe");
};

TEST_F(RunCommandTest, AFilePerStudentOfTheSampleAndOneForTheDescription) {
  const std::string dest = out.File("rapports/{nom}.pdf");
  const ProgramRun run = Run({"--run", "--cards", "--tables=A", "--students=sample", "--sample",
                              "--born=1975..1985", "--printer=pdf:" + dest, disk});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // On a pipe, the summary alone: the description, then a card and a table page each.
  EXPECT_EQ(run.err, "taviro : 9 pages imprimées dans 5 fichiers « " + dest +
                         " », pour 4 élèves ; 5 élèves lus sur 1 disque ; aucun fichier "
                         "refusé.\n");
  const std::vector<std::string> files = {"Dupont-Jean-2.pdf", "Dupont-Jean.pdf",
                                          "Lefèvre-Zo_é.pdf", "O_Neil-Anne_Marie.pdf",
                                          "echantillon.pdf"};
  const std::string folder = out.File("rapports/");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names, files);

  const auto text = [&](const std::string& file) {
    return RunCommand({"pdftotext", "-layout", folder + file, "-"});
  };
  if (text(files[0]).status != 0) GTEST_SKIP() << "poppler-utils is not installed";
  // Each student's file holds his pages only: his card, then his table.
  struct Holds {
    std::string file, year, others;
  };
  for (const Holds& h :
       {Holds{"Dupont-Jean.pdf", "1980", "1981"}, Holds{"Dupont-Jean-2.pdf", "1981", "1980"},
        Holds{"O_Neil-Anne_Marie.pdf", "1977", "Dupont"},
        Holds{"Lefèvre-Zo_é.pdf", "1983", "Dupont"}}) {
    SCOPED_TRACE(h.file);
    const std::string pages = text(h.file).out;
    EXPECT_NE(pages.find("Année de naissance : " + h.year), std::string::npos) << pages;
    EXPECT_NE(pages.find("série A"), std::string::npos) << pages;
    EXPECT_EQ(pages.find("Année de naissance : " + h.others), std::string::npos) << pages;
    EXPECT_EQ(pages.find("Martin"), std::string::npos) << pages;
    // His own printer: the card starts a sheet, the table shares it.
    EXPECT_NE(RunCommand({"pdfinfo", folder + h.file}).out.find("Pages:           1\n"),
              std::string::npos);
  }
  const std::string description = text("echantillon.pdf").out;
  EXPECT_NE(description.find("Echantillon étudié"), std::string::npos) << description;
  EXPECT_EQ(description.find("Fiche d'inscription"), std::string::npos) << description;
}

// Two runs into one PDF: the second's pages after the first's, kept in order; each run a
// report with its bookmark, a bookmark per student under it (his reports under his) and
// the description's; each student's pages on sheets of their own, whose footers name him.
TEST_F(RunCommandTest, TwoRunsIntoOnePdfKeepTheFirstAndGiveEachStudentHisSheets) {
  const std::string pdf = out.File("classe.pdf");
  for (int round = 0; round < 2; ++round) {
    const ProgramRun run = Run({"--run", "--cards", "--tables=A", "--printer=pdf:" + pdf, disk});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const testing::PdfDocumentView view = testing::ReadPdfDocument(pdf);
  ASSERT_TRUE(view.read);
  // A run: each student's card and table on one sheet (no sample: no description).
  ASSERT_EQ(view.pages, 10);
  const std::vector<std::string> students = {"Dupont Jean", "Dupont Jean", "O/Neil Anne Marie",
                                             "Lefèvre Zo?é", "Martin Paul"};
  std::vector<std::string> expected;
  for (int round = 0; round < 2; ++round) {
    const int first = 1 + 5 * round;
    expected.push_back("TAVIRO : traitement automatique @" + std::to_string(first));
    for (std::size_t k = 0; k < students.size(); ++k) {
      const std::string sheet = std::to_string(first + static_cast<int>(k));
      expected.push_back("  " + students[k] + " @" + sheet);
      expected.push_back("    Fiche @" + sheet);
      expected.push_back("    Tableau série A @" + sheet);
    }
  }
  EXPECT_EQ(view.bookmarks, expected);
  if (RunCommand({"pdftotext", "-v"}).status == -1) GTEST_SKIP() << "poppler-utils";
  for (int sheet = 1; sheet <= 10; ++sheet) {
    SCOPED_TRACE(sheet);
    const std::string text = testing::PdfPageText(pdf, sheet);
    const int in_run = (sheet - 1) % 5;
    EXPECT_NE(text.find("page " + std::to_string(in_run + 1) + " / 5"), std::string::npos) << text;
    // The student's name in the footer, his own on his card.
    const std::string& student = students[static_cast<std::size_t>(in_run)];
    EXPECT_NE(text.find(student.substr(0, student.find(' '))), std::string::npos) << text;
    // One student's card: the second run's pages as the first's.
    int cards = 0;
    for (std::size_t at = 0; (at = text.find("Fiche d'inscription", at)) != std::string::npos;
         ++at) {
      ++cards;
    }
    EXPECT_EQ(cards, 1) << text;
  }
}

TEST_F(RunCommandTest, NothingToPrintIsNoFailure) {
  const ProgramRun empty = Run({"--run", "--cards", "--students=sample", "--sample", "--born=2000",
                                "--printer=" + out.File("pages"), disk});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.err,
            "taviro : rien à imprimer, l'échantillon est vide ; 5 élèves lus sur 1 disque ; "
            "aucun fichier refusé.\n");
  testing::TempDir nobody;
  nobody.Write("FICGEST.DAT", std::string(256, ' '));
  const ProgramRun none = Run({"--run", "--cards", nobody.path()});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.err.rfind("taviro : rien à imprimer, aucun élève ; ", 0), 0u) << none.err;
  EXPECT_EQ(out.Names(), std::vector<std::string>{"rapports"});
}

TEST_F(RunCommandTest, APrinterFaultEndsTheRunWithOne) {
  // Every write to /dev/full fails: the first page is refused, and not tried again.
  const ProgramRun run = Run({"--run", "--cards", "--printer=/dev/full", disk});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = testing::Lines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_NE(lines[0].find("/dev/full"), std::string::npos) << run.err;
  EXPECT_EQ(lines[1],
            "taviro : arrêté après 0 page imprimée sur 0 feuille dans « /dev/full », pour 1 "
            "élève sur 5 ; 5 élèves lus sur 1 disque ; aucun fichier refusé.");
}

// A PDF destination that holds no PDF is refused before a disk is read, as on the screen:
// its bytes stay as they were. So is a student's own file of a {nom} destination, before
// a page is drawn for it.
TEST_F(RunCommandTest, ADestinationThatIsNoPdfIsRefusedAtStartAndLeftAlone) {
  out.Write("notes.pdf", "mes notes\n");
  const ProgramRun run = Run({"--run", "--cards", "--printer=pdf:notes.pdf", disk});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("taviro : « notes.pdf » : destination inutilisable : n'est pas un "
                          "document PDF que TAVIRO sait lire",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(ReadAll(out.File("notes.pdf")), "mes notes\n");

  out.Write("rapports/Martin-Paul.pdf", "mes notes\n");
  const ProgramRun parts = Run({"--run", "--cards", "--printer=pdf:rapports/{nom}.pdf", disk});
  EXPECT_EQ(parts.status, 1);
  EXPECT_NE(parts.err.find("« rapports/Martin-Paul.pdf » : n'est pas un document PDF"),
            std::string::npos)
      << parts.err;
  EXPECT_EQ(ReadAll(out.File("rapports/Martin-Paul.pdf")), "mes notes\n");
}

TEST_F(RunCommandTest, AnUnreadableDiskEndsWithOne) {
  testing::TempDir damaged;
  damaged.Write("FICGEST.DAT", "x");
  const ProgramRun run =
      Run({"--run", "--cards", "--printer=" + out.File("p"), disk, damaged.path()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "taviro : « " + damaged.path() + " » : a un fichier FICGEST.DAT trop court\n");
  EXPECT_EQ(out.Names(), std::vector<std::string>{"rapports"});
}

TEST_F(RunCommandTest, TheStudentNamedIsLookedForOnTheDisks) {
  const ProgramRun unknown = Run({"--run", "--student=dupond jean", disk});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("taviro : « --student » : aucun élève « dupond jean » (les plus "
                              "proches : Dupont Jean, ",
                              0),
            0u)
      << unknown.err;
  // Found whatever the case and the blanks (two files of one name: the first). The run
  // then makes each student the individual in turn, as on the screen.
  const ProgramRun found = Run(
      {"--run", "--sample", "--student=DUPONT  jean", "--printer=text:" + out.File("p.txt"), disk});
  EXPECT_EQ(found.status, 0) << found.err;
}

TEST_F(RunCommandTest, TheSettingsFileComesFirstTheCommandLineAfter) {
  std::filesystem::create_directory(config.File("taviro"));
  config.Write("taviro/taviro.conf",
               "# ce que je tape toujours\n"
               "printer = text:" +
                   out.File("bureau.txt") +
                   "\n"
                   "cards\n");
  ProgramRun run = Run({"--run", disk});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadAll(out.File("bureau.txt")).find("Fiche d'inscription"), std::string::npos);
  // The command line's printer wins; --no-config reads none (no card then).
  run = Run({"--run", "--printer=text:" + out.File("autre.txt"), disk});
  EXPECT_NE(ReadAll(out.File("autre.txt")).find("Fiche d'inscription"), std::string::npos);
  run = Run({"--run", "--no-config", "--printer=text:" + out.File("rien.txt"), disk});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("taviro : rien à imprimer, aucun choix (--tables, --cards ou --charts) ; "),
      std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(out.File("rien.txt")));
  // --config reads another.
  dir.Write("autre.conf", "tables = all\nbadline here\n");
  run = Run({"--run", "--config=" + dir.File("autre.conf"), disk});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "taviro : « " + dir.File("autre.conf") +
                         " », ligne 2 : « badline here » : option inconnue\nEssayez « taviro "
                         "--help »\n");
  run = Run({"--run", "--config=" + dir.File("absente.conf"), disk});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("taviro : « " + dir.File("absente.conf") +
                              " » : fichier de réglages : n'existe pas\n",
                          0),
            0u)
      << run.err;
}

// What a pseudo-terminal shows from standard error until the program ends; its status.
struct PtyRun {
  std::string shown;
  int status = -1;
};

// Runs the program on a pseudo-terminal; `until` (when not empty) is awaited in what it
// shows, then the signal sent.
PtyRun RunOnATerminal(const std::vector<std::string>& argv, const std::string& dir,
                      const std::string& until = "", int signal_number = 0) {
  testing::PtyProgram program({argv, dir, {}});
  PtyRun run;
  bool signalled = until.empty();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    run.shown += program.Read(50);
    if (!signalled && run.shown.find(until) != std::string::npos) {
      kill(program.pid(), signal_number);
      signalled = true;
    }
    const int status = program.Wait(0);
    if (status != -1) {
      run.shown += program.Read(50);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
  }
  return run;
}

TEST_F(RunCommandTest, OnATerminalOneLineRewrittenInPlaceThenTheSummary) {
  const PtyRun run = RunOnATerminal(
      {TAVIRO_BINARY, "--run", "--cards", "--sample", "--printer=" + out.File("p"), disk},
      out.path());
  ASSERT_EQ(run.status, 0) << run.shown;
  // Each step rewrites the line: back to its start, the text, the rest cleared.
  for (const std::string& line : {std::string("description de l'échantillon ; aucune page"),
                                  std::string("élève 1 sur 5, Dupont Jean ; 1 page"),
                                  std::string("élève 4 sur 5, Lefèvre Zo☺é ; 4 pages"),
                                  std::string("élève 5 sur 5, Martin Paul ; 6 pages")}) {
    EXPECT_NE(run.shown.find("\rtaviro : " + line + "\x1b[K"), std::string::npos) << line << "\n"
                                                                                  << run.shown;
  }
  // At the end the line is cleared and the summary stands alone.
  EXPECT_TRUE(run.shown.ends_with("\r\x1b[Ktaviro : 6 pages imprimées sur 3 feuilles dans « " +
                                  out.File("p") +
                                  " », pour 5 élèves ; 5 élèves lus sur 1 disque ; aucun "
                                  "fichier refusé.\r\n"))
      << run.shown;
  // No byte of a name reaches the terminal raw: a control byte shows as its glyph.
  EXPECT_EQ(run.shown.find('\x01'), std::string::npos);
}

// SIGINT or SIGTERM during a run of many students: the run stops after the page being
// printed, the document being written is finished, and every file left is whole.
TEST_F(RunCommandTest, AStopSignalLeavesWholeDocuments) {
  if (RunCommand({"pdfinfo", "-v"}).status == -1) GTEST_SKIP() << "poppler-utils";
  std::vector<std::string> disks;
  for (int d = 0; d < 2; ++d) {
    disk::Disk many;
    for (int k = 1; k <= 40; ++k) many.students.push_back(testing::FullStudent(k, d * 40 + k, 8));
    disks.push_back(dir.File("grand" + std::to_string(d)));
    disk::WriteDisk(many, disks.back());
  }
  struct Case {
    std::string dest;
    int signal_number;
    int status;
  };
  for (const Case& c : {Case{"rapports/{nom}.pdf", SIGTERM, 143}, Case{"tout.pdf", SIGINT, 130}}) {
    SCOPED_TRACE(c.dest);
    std::vector<std::string> argv = {TAVIRO_BINARY,
                                     "--run",
                                     "--tables=all",
                                     "--charts=all",
                                     "--cards",
                                     "--sample",
                                     "--printer=pdf:" + out.File(c.dest)};
    argv.insert(argv.end(), disks.begin(), disks.end());
    const PtyRun run = RunOnATerminal(argv, out.path(), "élève 3 sur 80", c.signal_number);
    EXPECT_EQ(run.status, c.status) << run.shown;
    EXPECT_NE(run.shown.find("arrêté après "), std::string::npos) << run.shown;
    std::vector<std::string> pdfs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path())) {
      if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
    }
    ASSERT_FALSE(pdfs.empty());
    for (const std::string& pdf : pdfs) {
      EXPECT_EQ(RunCommand({"pdfinfo", pdf}).status, 0) << pdf;
    }
    if (c.signal_number == SIGTERM) {
      // Stopped well before the last student; no file under a temporary name.
      EXPECT_LT(pdfs.size(), 40u);
      EXPECT_GE(pdfs.size(), 3u);
    }
  }
}

}  // namespace
}  // namespace taviro
