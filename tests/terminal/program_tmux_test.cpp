// The program itself in a real terminal: taviro runs under tmux in a fresh
// directory, which is its disk and where it writes LPT1. Each step waits for the
// screen it needs before the next key goes in.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "codepage/cp850.hpp"
#include "support/child_process.hpp"
#include "support/screen_assert.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

using testing::Colours;
using testing::ColoursAt;
using testing::ColumnOf;
using testing::RunCommand;
using testing::TempDir;
using testing::TmuxSession;

const std::string kMenuBar =
    "  Fichiers   Critères   Automatique   Résultats   Graphiques   Options   Liste  ";

const std::string kMainFrameTop = "╒" + testing::RepeatUtf8("═", 78) + "╕";
const std::string kEmptyInterior = "│" + std::string(78, ' ') + "│";

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The characters of a UTF-8 line from a column (1-based), as many as there are.
std::string Cells(const std::string& line, int col, int count) {
  std::size_t i = 0;
  for (int c = 1; c < col && i < line.size(); ++c) {
    i += Utf8Length(static_cast<unsigned char>(line[i]));
  }
  std::size_t end = i;
  for (int c = 0; c < count && end < line.size(); ++c) {
    end += Utf8Length(static_cast<unsigned char>(line[end]));
  }
  return line.substr(i, end - i);
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

using testing::ReadAll;

class ProgramTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // The program, then its exit status; the pane stays so that its screen can be read.
  void StartProgram(const std::string& arguments = "") {
    ASSERT_TRUE(tmux.Start("cd '" + disk.path() + "' && ulimit -c 0; '" +
                           std::string(TAVIRO_BINARY) + "' " + arguments +
                           "; echo \"STATUS $?\"; exec sleep 600"));
  }

  void CopyDemoDisk() {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TAVIRO_DEMO_DIR) + "/disk1/")) {
      std::filesystem::copy_file(entry.path(), disk.File(entry.path().filename().string()));
    }
  }

  bool WaitForAt(int row, int col, const std::string& text) {
    return tmux.WaitFor(
        "\"" + text + "\" at row " + std::to_string(row) + ", column " + std::to_string(col),
        [&] { return ColumnOf(tmux.Row(row), text) == col; });
  }

  bool WaitForMenuBar() {
    return tmux.WaitFor("the menu bar", [&] { return tmux.Row(1) == kMenuBar; });
  }

  // The program on the disks of the arguments, once they are loaded; then Critères: a
  // sample of everyone.
  void StartWithASampleOfEveryone(const std::string& arguments) {
    StartProgram(arguments);
    ASSERT_TRUE(tmux.WaitFor("the menu bar after the loading", [&] {
      return tmux.Row(1) == kMenuBar && tmux.Row(25).rfind(" Entrée des fichiers", 0) == 0;
    }));
    ASSERT_NO_FATAL_FAILURE(SampleOfEveryone());
  }

  bool ExitWindowShown() { return ColumnOf(tmux.Row(12), "  Demande de retour au DOS.  ") == 26; }

  // From the menu bar with no submenu open: Esc, Oui, a key at the disk prompt.
  void ExitFromTheBar() {
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor("the exit window", [&] { return ExitWindowShown(); }));
    EXPECT_EQ(ColumnOf(tmux.Row(13), "  Confirmation :   Oui  Non  "), 26) << tmux.Screen();
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(WaitForAt(12, 26, "  Mettez la dsk DOS en <A>   "));
    EXPECT_EQ(ColumnOf(tmux.Row(13), "  et tapez sur une touche.   "), 26) << tmux.Screen();
    tmux.SendKeys({"x"});
    ASSERT_TRUE(tmux.WaitForText("STATUS "));
  }

  // A shell with job control, so that a stop really stops and fg continues; the program
  // is typed on its command line.
  void StartInAShell(const std::string& arguments) {
    if (RunCommand({"bash", "--version"}).status != 0) GTEST_SKIP() << "bash is not installed";
    ASSERT_TRUE(tmux.Start("cd '" + disk.path() +
                           "' && env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"));
    ASSERT_TRUE(tmux.WaitForText("$"));
    tmux.Type("ulimit -c 0; '" + std::string(TAVIRO_BINARY) + "' " + arguments +
              "; echo \"STATUS $?\"");
    tmux.SendKeys({"Enter"});
  }

  // Critères: the sample switched on, with the start criteria (everyone).
  void SampleOfEveryone() {
    tmux.SendKeys({"c"});
    ASSERT_TRUE(WaitForAt(5, 14, "Choix d'un échantillon"));
    tmux.SendKeys({"Down", "Down", "Enter"});
    ASSERT_TRUE(WaitForAt(5, 39, "OUI"));
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(
        tmux.WaitFor("the criteria to close", [&] { return tmux.Row(5) == kEmptyInterior; }));
  }

  bool WaitForScreen(const std::string& what, const std::vector<std::string>& screen) {
    return tmux.WaitFor(what, [&] { return tmux.Capture(true) == screen; });
  }

  // The temporary directory first: the server is killed before it goes.
  TempDir disk;
  TmuxSession tmux;
};

const std::string kDemoImage = std::string(TAVIRO_DEMO_DIR) + "/disk1.img";

TEST_F(ProgramTmuxTest, BannerMenuExitAndSignOff) {
  StartProgram();
  // The banner stays one second: check the capture that saw it.
  std::vector<std::string> banner;
  ASSERT_TRUE(tmux.WaitFor("the banner", [&] {
    banner = tmux.Capture();
    return banner.size() >= 16 && ColumnOf(banner[14], "Impression et graphiques des") == 26;
  }));
  EXPECT_EQ(ColumnOf(banner[15], "résultats  des utilisateurs."), 26);
  for (int row = 9; row <= 13; ++row) {
    const std::string& line = banner[static_cast<std::size_t>(row - 1)];
    EXPECT_NE(line.find("██"), std::string::npos) << "row " << row;
    // Block letters and blanks only, in columns 24 to 55.
    EXPECT_EQ(TrimRight(Cells(line, 1, 23)), "") << "row " << row;
    EXPECT_EQ(TrimRight(Cells(line, 56, 25)), "") << "row " << row;
    for (int col = 24; col <= 55; ++col) {
      const std::string cell = Cells(line, col, 1);
      EXPECT_TRUE(cell == " " || cell == "█") << "row " << row << ", column " << col;
    }
  }

  ASSERT_TRUE(WaitForMenuBar());
  EXPECT_EQ(tmux.Row(2), kMainFrameTop) << tmux.Screen();
  EXPECT_EQ(tmux.Row(25).rfind(" Entrée des fichiers-résultats des élèves.", 0), 0u)
      << tmux.Screen();
  // A full-screen program with the cursor hidden.
  EXPECT_EQ(tmux.PaneState(), "1 0\n");

  // The letter r opens Résultats; Esc closes only the submenu.
  tmux.SendKeys({"r"});
  ASSERT_TRUE(WaitForAt(2, 38, "┌─────────┐"));
  EXPECT_EQ(ColumnOf(tmux.Row(3), "│ Tous    │"), 38) << tmux.Screen();
  EXPECT_EQ(ColumnOf(tmux.Row(11), "│ Fiches  │"), 38) << tmux.Screen();
  EXPECT_EQ(ColumnOf(tmux.Row(12), "└─────────┘"), 38) << tmux.Screen();
  EXPECT_EQ(tmux.Row(25).rfind(" Toutes les séries.", 0), 0u) << tmux.Screen();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the submenu to close", [&] { return tmux.Row(2) == kMainFrameTop; }));
  EXPECT_EQ(tmux.Row(1), kMenuBar);
  EXPECT_FALSE(ExitWindowShown()) << tmux.Screen();

  ExitFromTheBar();
  const std::vector<std::string> lines = tmux.Capture();
  std::size_t status = 0;
  while (status < lines.size() && lines[status].rfind("STATUS ", 0) != 0) ++status;
  ASSERT_LT(status, lines.size());
  EXPECT_EQ(lines[status], "STATUS 0") << tmux.Screen();
  // Four lines: empty, product and notice, address, empty.
  ASSERT_GE(status, 4u) << tmux.Screen();
  EXPECT_EQ(TrimRight(lines[status - 4]), "") << tmux.Screen();
  const std::string& product = lines[status - 3];
  EXPECT_EQ(product.rfind(" TAVIRO 3.2  ", 0), 0u) << tmux.Screen();
  EXPECT_TRUE(product.size() > 13 && product[13] != ' ') << "no notice: " << tmux.Screen();
  const std::string& address = lines[status - 2];
  EXPECT_EQ(address.substr(0, 1), " ") << tmux.Screen();
  EXPECT_NE(TrimRight(address), "") << tmux.Screen();
  EXPECT_EQ(TrimRight(lines[status - 1]), "") << tmux.Screen();
  // The screen is the terminal's own again, with the cursor shown.
  EXPECT_EQ(tmux.PaneState(), "0 1\n");
}

TEST_F(ProgramTmuxTest, LoadsPicksAStudentAndPrintsTheSeriesTTable) {
  CopyDemoDisk();
  StartProgram();
  ASSERT_TRUE(WaitForMenuBar());

  // Fichiers: the disk prompt, a key, the names, then Esc at the next prompt.
  tmux.SendKeys({"f"});
  ASSERT_TRUE(WaitForAt(12, 20, "Mettez une disquette dans le lecteur <A>"));
  EXPECT_EQ(ColumnOf(tmux.Row(13), "Appuyez sur une touche pour continuer..."), 20)
      << tmux.Screen();
  tmux.SendKeys({"x"});
  // The title is written during the pass, once the prompt has gone: with both on
  // the screen, the pass is over.
  ASSERT_TRUE(tmux.WaitFor("the names and the next disk prompt", [&] {
    const std::vector<std::string> lines = tmux.Capture();
    return lines.size() >= 12 && ColumnOf(lines[6], " Liste des élèves entrés ") == 9 &&
           ColumnOf(lines[11], "Mettez une disquette dans le lecteur <A>") == 20;
  }));
  EXPECT_NE(TrimRight(Cells(tmux.Row(9), 10, 8)), "") << "no names: " << tmux.Screen();
  EXPECT_EQ(tmux.Row(25).rfind(" <ESC> pour terminer la saisie.", 0), 0u) << tmux.Screen();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the main window again", [&] {
    return tmux.Row(7) == kEmptyInterior && tmux.Row(12) == kEmptyInterior;
  }));

  // Critères: the individual and the first name of the pick list, then the sample.
  tmux.SendKeys({"c"});
  ASSERT_TRUE(WaitForAt(3, 14, "Choix d'un individu"));
  EXPECT_EQ(ColumnOf(tmux.Row(3), "NON"), 39) << tmux.Screen();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForAt(3, 39, "OUI"));
  tmux.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(WaitForAt(5, 26, "┌"));
  // Entry 1 of the sorted roster: surname in 15 characters, a blank, first name.
  const std::string entry = Cells(tmux.Row(6), 28, 31);
  const std::string surname = TrimRight(Cells(entry, 1, 15));
  ASSERT_NE(surname, "") << tmux.Screen();
  const std::string name = surname + " " + TrimRight(Cells(entry, 17, 15));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForAt(4, 39, name));
  EXPECT_EQ(ColumnOf(tmux.Row(5), "NON"), 39) << tmux.Screen();
  tmux.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(WaitForAt(5, 39, "OUI"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the criteria to close", [&] { return tmux.Row(3) == kEmptyInterior; }));
  EXPECT_EQ(tmux.Row(1), kMenuBar);

  // Résultats > Série T: the individual beside the sample.
  tmux.SendKeys({"r"});
  ASSERT_TRUE(WaitForAt(2, 38, "┌─────────┐"));
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitFor("Série T current", [&] {
    return tmux.Row(25).rfind(" Vitesse, compréhension, efficacité et efficacité pondérée.", 0) ==
           0;
  }));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForAt(1, 71, " <suite> "));
  std::vector<std::string> page = tmux.Capture();
  ASSERT_EQ(page.size(), 25u);
  EXPECT_EQ(ColumnOf(page[0], " série T "), 2);
  const int name_col = ColumnOf(page[4], name);
  EXPECT_GT(name_col, 2) << tmux.Screen();
  EXPECT_LT(name_col, 40) << tmux.Screen();
  EXPECT_GT(ColumnOf(page[4], "ECHANTILLON"), 42) << tmux.Screen();

  // Enter prints the page and shows the mark again; Esc leaves it.
  const std::string lpt1 = disk.File("LPT1");
  const std::uintmax_t page_bytes = 4 + 25 * 82 + 4;
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("the page in LPT1", [&] {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(lpt1, error);
    return !error && size >= page_bytes;
  }));
  ASSERT_TRUE(WaitForAt(1, 71, " <suite> "));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(WaitForMenuBar());
  // Back on the menu: close what is still open, then leave.
  if (tmux.Row(2) != kMainFrameTop) {
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor("the submenu to close", [&] { return tmux.Row(2) == kMainFrameTop; }));
  }
  ExitFromTheBar();
  EXPECT_NE(tmux.Screen().find("STATUS 0"), std::string::npos) << tmux.Screen();

  // Set-up string, form feed, the 25 rows of the screen with CR LF, two more CR LF.
  const std::string printed = ReadAll(lpt1);
  ASSERT_EQ(printed.size(), page_bytes);
  EXPECT_EQ(printed.substr(0, 4),
            "\x1b"
            "CF\x0c");
  for (int row = 1; row <= 25; ++row) {
    const std::string line = printed.substr(4 + static_cast<std::size_t>(row - 1) * 82, 82);
    EXPECT_EQ(line.substr(80), "\r\n") << "row " << row;
    // A copy of the screen in code page 850, without the " <suite> " mark.
    std::string shown = page[static_cast<std::size_t>(row - 1)];
    if (row == 1) shown = Cells(shown, 1, 70) + std::string(9, ' ') + Cells(shown, 80, 1);
    EXPECT_EQ(line.substr(0, 80), Cp(shown)) << "row " << row;
  }
  EXPECT_EQ(printed.substr(4 + 1, 9), Cp(" série T "));
  EXPECT_EQ(printed.substr(4 + 25 * 82), "\r\n\r\n");
}

TEST_F(ProgramTmuxTest, DiskImagesNamedOnTheCommandLineLoadAtStartUp) {
  const std::string demo = std::string(TAVIRO_DEMO_DIR) + "/";
  StartProgram("'" + demo + "disk1.img' '" + demo + "disk2.img'");
  // The first disk's name while it loads, then the menu with both disks' students.
  ASSERT_TRUE(tmux.WaitFor("the menu bar after the loading", [&] {
    return tmux.Row(1) == kMenuBar && tmux.Row(25).rfind(" Entrée des fichiers", 0) == 0;
  }));
  tmux.SendKeys({"l", "t"});
  ASSERT_TRUE(WaitForAt(25, 1, " Nombre d'élèves entrés : 26"));
  // Esc closes the list; the list command has closed the Liste submenu already.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the list to close", [&] { return tmux.Row(8) == kEmptyInterior; }));
  ExitFromTheBar();
}

TEST_F(ProgramTmuxTest, ASlowDriveShowsTheLoadingAndEscStopsIt) {
  // mdir, mtype and mcopy that wait before they read, as a floppy drive does (the copy of
  // a disk's result files, 1 s); in PATH when TAVIRO starts, which looks them up once.
  const std::string bin = disk.File("bin");
  std::filesystem::create_directory(bin);
  for (const std::string tool : {"mdir", "mtype", "mcopy"}) {
    const std::string real = RunCommand({"sh", "-c", "command -v " + tool}).out;
    ASSERT_FALSE(real.empty()) << tool;
    std::ofstream(bin + "/" + tool)
        << "#!/bin/sh\n/bin/sleep " << (tool == "mcopy" ? "1" : "0.4") << "\nexec '"
        << real.substr(0, real.size() - 1) << "' \"$@\"\n";
    std::filesystem::permissions(bin + "/" + tool, std::filesystem::perms::owner_all);
  }
  const std::string demo = std::string(TAVIRO_DEMO_DIR) + "/";
  ASSERT_TRUE(tmux.Start("cd '" + disk.path() + "' && PATH='" + bin + "':\"$PATH\" '" +
                         std::string(TAVIRO_BINARY) + "' '" + demo + "disk1.img' '" + demo +
                         "disk2.img'; echo \"STATUS $?\"; exec sleep 600"));
  // Before the menu: the first disk's names in the list while the second disk's name
  // shows, its files still coming.
  ASSERT_TRUE(tmux.WaitFor("the loading of the second disk", [&] {
    const std::vector<std::string> lines = tmux.Capture();
    return lines.size() >= 25 && ColumnOf(lines[22], " Disque : " + demo + "disk2.img ") == 9 &&
           TrimRight(Cells(lines[9], 10, 34)) != "" &&
           lines[24].rfind(" Recherche du fichier de données...", 0) == 0;
  }));
  EXPECT_NE(tmux.Row(1), kMenuBar);
  EXPECT_EQ(ColumnOf(tmux.Row(7), " Liste des élèves entrés "), 9) << tmux.Screen();
  tmux.SendKeys({"Escape"});
  // What was read: the first disk; the second's read is given up.
  ASSERT_TRUE(tmux.WaitFor("the second disk's read given up", [&] {
    return tmux.Row(25).rfind(" Disque " + demo + "disk2.img : lecture interrompue.", 0) == 0;
  }));
  ASSERT_TRUE(tmux.WaitFor("the summary of the loading", [&] {
    const std::string row = tmux.Row(25);
    return row.find(" 21 élèves lus sur 1 disque ; aucun fichier refusé.") != std::string::npos;
  }));
  ASSERT_TRUE(tmux.WaitFor("the menu bar after the loading", [&] {
    return tmux.Row(1) == kMenuBar && tmux.Row(25).rfind(" Entrée des fichiers", 0) == 0;
  }));
  tmux.SendKeys({"l", "t"});
  ASSERT_TRUE(WaitForAt(25, 1, " Nombre d'élèves entrés : "));
  EXPECT_EQ(std::stoi(Cells(tmux.Row(25), 27, 3)), 21) << tmux.Screen();  // the first disk's
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the list to close", [&] { return tmux.Row(8) == kEmptyInterior; }));
  ExitFromTheBar();
}

TEST_F(ProgramTmuxTest, ATerminalThatCannotPlaceTheCursorIsRefusedInFrench) {
  struct Case {
    const char* term;
    const char* message;
  };
  const Case cases[] = {
      {"dumb", "taviro : le terminal « dumb » ne sait pas placer le curseur"},
      {"pas-un-terminal", "taviro : terminal « pas-un-terminal » inconnu (variable TERM)"},
  };
  for (const Case& c : cases) {
    TmuxSession session;
    ASSERT_TRUE(session.Start("TERM=" + std::string(c.term) + " '" + std::string(TAVIRO_BINARY) +
                              "'; echo \"STATUS $?\"; exec sleep 600"));
    ASSERT_TRUE(session.WaitForText("STATUS 1")) << c.term;
    EXPECT_NE(session.Screen().find(c.message), std::string::npos) << session.Screen();
  }
}

TEST_F(ProgramTmuxTest, AnSgrMouseClickOnTheMenuBarOpensTheMenu) {
  // xterm-256color inside tmux: ncurses asks for SGR mouse reports.
  ASSERT_TRUE(tmux.Start("cd '" + disk.path() + "' && TERM=xterm-256color '" +
                         std::string(TAVIRO_BINARY) + "'; echo \"STATUS $?\"; exec sleep 600"));
  // This terminal clears the ends of lines rather than writing blanks.
  ASSERT_TRUE(
      tmux.WaitFor("the menu bar", [&] { return TrimRight(tmux.Row(1)) == TrimRight(kMenuBar); }));
  // Button 1 pressed and released on column 40 of row 1 (" Résultats ").
  tmux.SendBytes("\x1b[<0;40;1M\x1b[<0;40;1m");
  ASSERT_TRUE(WaitForAt(2, 38, "┌─────────┐"));
  EXPECT_EQ(ColumnOf(tmux.Row(3), "│ Tous    │"), 38) << tmux.Screen();
  // A click outside closes it again.
  tmux.SendBytes("\x1b[<0;5;20M\x1b[<0;5;20m");
  ASSERT_TRUE(tmux.WaitFor("the submenu to close", [&] { return tmux.Row(2) == kMainFrameTop; }));
  ExitFromTheBar();
}

TEST_F(ProgramTmuxTest, TwoImagesATableAndAChartPrintedToPdf) {
  const std::string demo = std::string(TAVIRO_DEMO_DIR) + "/";
  StartWithASampleOfEveryone("'" + demo + "disk1.img' '" + demo +
                             "disk2.img' --printer=pdf:classe.pdf");

  // Each report: print its first page with Enter, then leave every page with a blank.
  const auto print_first_page = [&](const std::vector<std::string>& keys, const char* title) {
    for (const std::string& k : keys) tmux.SendKeys({k});
    ASSERT_TRUE(WaitForAt(1, 2, title));
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(WaitForAt(1, 71, " <suite> "));
    ASSERT_TRUE(tmux.WaitFor("the menu bar again", [&] {
      if (tmux.Row(1) == kMenuBar) return true;
      tmux.SendKeys({"Space"});
      return false;
    }));
  };
  print_first_page({"r", "Down", "Down", "Enter"}, " série A ");
  print_first_page({"Escape", "g", "Down", "Down", "Enter"}, " série A ");
  tmux.SendKeys({"Escape"});
  ExitFromTheBar();

  const std::string pdf = disk.File("classe.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf)) << tmux.Screen();
  const std::string info = RunCommand({"pdfinfo", pdf}).out;
  if (info.empty()) GTEST_SKIP() << "poppler-utils is not installed";
  // The table page and the chart page, each report on a sheet of its own.
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  const std::string text = RunCommand({"pdftotext", "-layout", pdf, "-"}).out;
  EXPECT_NE(text.find("ECHANTILLON"), std::string::npos) << text;
  EXPECT_NE(text.find("vitesse /"), std::string::npos) << text;
}

// Ctrl-Z leaves the screen to the shell, and fg gives it back cell for cell; in a list of
// names Ctrl-Z is a key that moves down one name.
TEST_F(ProgramTmuxTest, CtrlZSuspendsAndFgBringsTheScreenBack) {
  StartInAShell("'" + kDemoImage + "'");
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitForMenuBar());
  tmux.SendKeys({"r"});
  ASSERT_TRUE(WaitForAt(2, 38, "┌─────────┐"));
  const std::vector<std::string> before = tmux.Capture(true);

  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped"));
  ASSERT_TRUE(tmux.WaitFor("the prompt", [&] {
    const std::vector<std::string> lines = tmux.Capture();
    return std::find(lines.begin(), lines.end(), "$ ") != lines.end();
  }));
  EXPECT_EQ(tmux.PaneState(), "0 1\n");
  tmux.Type("fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForScreen("the screen as before the stop", before));
  EXPECT_EQ(tmux.PaneState(), "1 0\n");

  // Liste > Totalité: Ctrl-Z makes the second name current, as Down does.
  tmux.SendKeys({"Escape", "l", "t"});
  ASSERT_TRUE(WaitForAt(8, 16, "┌"));
  const std::vector<std::string> list = tmux.Capture(true);
  const Colours current = ColoursAt(list, 9, 17);
  ASSERT_NE(ColoursAt(list, 10, 17), current);
  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitFor("the second name current",
                           [&] { return ColoursAt(tmux.Capture(true), 10, 17) == current; }));
  EXPECT_EQ(tmux.PaneState(), "1 0\n");
  EXPECT_EQ(tmux.Screen().find("Stopped"), std::string::npos) << tmux.Screen();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the list to close", [&] { return tmux.Row(8) == kEmptyInterior; }));
  // The shell went on with its command line at the stop; the sign-off says the end.
  ExitFromTheBar();
  ASSERT_TRUE(tmux.WaitForText(" TAVIRO 3.2  Impression et graphiques"));
}

// Whatever was written on the terminal behind the program's back, Ctrl-L draws the
// screen again whole.
TEST_F(ProgramTmuxTest, CtrlLDrawsTheWholeScreenAgain) {
  StartProgram();
  ASSERT_TRUE(WaitForMenuBar());
  tmux.SendKeys({"o"});
  ASSERT_TRUE(tmux.WaitFor("the Options submenu", [&] { return tmux.Row(2) != kMainFrameTop; }));
  const std::vector<std::string> before = tmux.Capture(true);

  std::string pane_tty = tmux.Tmux({"display-message", "-p", "#{pane_tty}"}).out;
  while (!pane_tty.empty() && pane_tty.back() == '\n') pane_tty.pop_back();
  {
    std::ofstream tty(pane_tty, std::ios::binary);
    ASSERT_TRUE(tty) << pane_tty;
    tty << "\x1b[0m\x1b[5;10HGRIBOUILLIS\x1b[12;30H\x1b[1;31mPLUS\x1b[K" << std::flush;
  }
  ASSERT_TRUE(tmux.WaitForText("GRIBOUILLIS"));
  tmux.SendKeys({"C-l"});
  ASSERT_TRUE(WaitForScreen("the screen as before the writing", before));
}

// A printer command that writes on the terminal: once the report ends, the screen is
// the program's again, whole.
TEST_F(ProgramTmuxTest, AfterAPrinterCommandWroteOnTheTerminalTheScreenIsDrawnWhole) {
  StartProgram("--printer='text:|cat >/dev/tty' '" + kDemoImage + "'");
  ASSERT_TRUE(WaitForMenuBar());
  ASSERT_NO_FATAL_FAILURE(SampleOfEveryone());
  tmux.SendKeys({"r", "Down"});
  ASSERT_TRUE(tmux.WaitFor("Série T current", [&] {
    return tmux.Row(25).rfind(" Vitesse, compréhension, efficacité et efficacité pondérée.", 0) ==
           0;
  }));
  const std::vector<std::string> menu = tmux.Capture(true);

  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForAt(1, 71, " <suite> "));
  // Enter prints the page: cat writes it over the page, which scrolls up.
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("the page written on the terminal",
                           [&] { return tmux.Row(1).find("série T") == std::string::npos; }));
  // Leaving the table ends the report: the command ends, and the menu comes back as it
  // was, every cell.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(WaitForScreen("the menu as before the report", menu));
}

// The terminal goes away: its state is given back and standard error says why, in one
// line written whole, whether the hang-up signal or the failing key reads come first.
TEST_F(ProgramTmuxTest, WhenTheTerminalGoesAwayStandardErrorSaysSo) {
  const std::string message =
      "taviro : le clavier ne répond plus (l'entrée du terminal est fermée)\n";
  const std::string program = "'" + std::string(TAVIRO_BINARY) + "' 2>'" + disk.File("err") + "'";
  {
    // The hang-up signal, the terminal still there.
    TmuxSession session;
    ASSERT_TRUE(session.Start("cd '" + disk.path() + "' && sh -c 'echo $$ > pid; exec " + program +
                              "'; echo \"STATUS $?\"; exec sleep 600"));
    ASSERT_TRUE(session.WaitFor("the menu bar", [&] { return session.Row(1) == kMenuBar; }));
    const pid_t pid = static_cast<pid_t>(std::stol(ReadAll(disk.File("pid"))));
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    ASSERT_TRUE(session.WaitForText("STATUS 129"));
    EXPECT_EQ(session.PaneState(), "0 1\n");
    EXPECT_EQ(ReadAll(disk.File("err")), message);
  }
  {
    // The terminal closed under a shell that ignores the hang-up, which then sends none:
    // the key reads fail.
    TmuxSession session;
    ASSERT_TRUE(session.Start("trap '' HUP; cd '" + disk.path() + "' && " + program +
                              "; echo $? > status"));
    ASSERT_TRUE(session.WaitFor("the menu bar", [&] { return session.Row(1) == kMenuBar; }));
    session.Tmux({"kill-server"});
    ASSERT_TRUE(
        session.WaitFor("the exit status", [&] { return ReadAll(disk.File("status")) == "1\n"; }));
    EXPECT_EQ(ReadAll(disk.File("err")), message);
  }
}

// A printer command that never ends (--printer='|sleep 1000'): once the report is over
// the program waits for it with the screen alive (it follows a resize) and Esc read; Esc
// ends the command and the printer error gives the cause; no process is left.
TEST_F(ProgramTmuxTest, APrinterCommandThatNeverEndsIsEndedWithEsc) {
  const std::string demo = std::string(TAVIRO_DEMO_DIR) + "/";
  const std::string seconds = "1000." + std::to_string(getpid());
  StartWithASampleOfEveryone("'" + demo + "disk1.img' --printer='|sleep " + seconds + "'");

  // Série A: its first page printed, then every page left; the report is over when the
  // screen is blank and the menu does not come back.
  tmux.SendKeys({"r", "Down", "Down", "Enter"});
  ASSERT_TRUE(WaitForAt(1, 2, " série A "));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForAt(1, 71, " <suite> "));
  ASSERT_TRUE(tmux.WaitFor("the end of the report", [&] {
    if (ColumnOf(tmux.Row(1), " <suite> ") == 71) tmux.SendKeys({"Space"});
    return TrimRight(tmux.Row(1)).empty();
  }));
  ASSERT_TRUE(tmux.Resize(60, 20));
  ASSERT_TRUE(tmux.WaitForText("Agrandissez la fenêtre"));
  ASSERT_TRUE(tmux.Resize(80, 25));
  ASSERT_TRUE(tmux.WaitFor("the screen back", [&] {
    return tmux.Screen().find("Agrandissez") == std::string::npos && TrimRight(tmux.Row(1)).empty();
  }));
  EXPECT_NE(tmux.Row(1), kMenuBar);

  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(WaitForAt(12, 21, "  Vérifiez installation imprimante...  "));
  EXPECT_NE(tmux.Row(15).find("la commande « sleep " + seconds + " » ne s'est pas terminée"),
            std::string::npos)
      << tmux.Screen();
  ASSERT_TRUE(WaitForMenuBar());
  EXPECT_TRUE(testing::NoProcessSoon(std::string("sleep") + '\0' + seconds));
  if (tmux.Row(2) != kMainFrameTop) {
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor("the submenu to close", [&] { return tmux.Row(2) == kMainFrameTop; }));
  }
  ExitFromTheBar();
  EXPECT_NE(tmux.Screen().find("STATUS 0"), std::string::npos) << tmux.Screen();
}

// Automatique > Exécution on the screen and taviro --run with the same choices and
// criteria give the printer the same bytes, page for page.
class HeadlessRunTmuxTest : public ProgramTmuxTest {
 protected:
  // Automatique > Exécution, Oui, from the menu bar with the Automatique submenu closed;
  // then the run's end: the menu bar back and the printer file as long as the run
  // without the screen made it (the screen may show the bar for a moment as the run
  // starts). Its bytes.
  std::string Execute(const std::string& file, std::size_t expected_size) {
    tmux.SendKeys({"a"});
    EXPECT_TRUE(WaitForAt(4, 25, " Exécution "));
    tmux.SendKeys({"Down", "Enter"});
    EXPECT_TRUE(WaitForAt(12, 18, "│   Exécution du traitement automatique.   │"));
    tmux.SendKeys({"Enter"});
    EXPECT_TRUE(tmux.WaitFor("the end of the run",
                             [&] {
                               return tmux.Row(1) == kMenuBar &&
                                      ReadAll(disk.File(file)).size() >= expected_size;
                             }))
        << ReadAll(disk.File(file)).size() << " bytes printed, " << expected_size
        << " without the screen";
    return ReadAll(disk.File(file));
  }

  // taviro --run with the arguments, in the same folder; its printer's bytes.
  std::string RunWithoutTheScreen(std::vector<std::string> arguments, const std::string& file) {
    std::vector<std::string> argv = {"env", "-C", headless.path(), TAVIRO_BINARY, "--run"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto run = RunCommand(argv);
    EXPECT_EQ(run.status, 0) << run.out;
    return ReadAll(headless.File(file));
  }

  const std::string demo1 = std::string(TAVIRO_DEMO_DIR) + "/disk1.img";
  const std::string demo2 = std::string(TAVIRO_DEMO_DIR) + "/disk2.img";
  TempDir headless;
};

// The choices ticked in Automatique > Sélection, the criteria from the command line.
TEST_F(HeadlessRunTmuxTest, ChoicesTickedInTheMenusGiveTheBytesOfTheSameOptions) {
  StartProgram("--sample --born=1975..1985 '" + demo1 + "' '" + demo2 + "'");
  ASSERT_TRUE(tmux.WaitFor("the menu bar after the loading", [&] {
    return tmux.Row(1) == kMenuBar && tmux.Row(25).rfind(" Entrée des fichiers", 0) == 0;
  }));
  // Sélection > Résultats: series T, C and F; Sélection > Graphiques: T eff.pond., C erreurs.
  tmux.SendKeys({"a", "Enter"});
  ASSERT_TRUE(WaitForAt(6, 32, "│ Graphiques │"));
  tmux.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(WaitForAt(10, 44, "OUI"));
  tmux.SendKeys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(WaitForAt(13, 44, "OUI"));
  tmux.SendKeys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(WaitForAt(16, 44, "OUI"));
  // Esc at a time: one followed at once by a key would read as a sequence.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the marks to go", [&] { return tmux.Row(10) == kEmptyInterior; }));
  tmux.SendKeys({"Down", "Enter", "Down", "Enter"});
  ASSERT_TRUE(WaitForAt(11, 58, "OUI"));
  tmux.SendKeys({"Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(WaitForAt(16, 58, "OUI"));
  for (const int row : {10, 6, 3}) {
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor("a menu to close", [&] { return tmux.Row(row) == kEmptyInterior; }));
  }
  const std::string headless_bytes =
      RunWithoutTheScreen({"--tables=T,C,F", "--charts=T:eff.pond.,C:erreurs", "--sample",
                           "--born=1975..1985", demo1, demo2},
                          "LPT1");
  EXPECT_GT(headless_bytes.size(), 100000u);
  const std::string interactive = Execute("LPT1", headless_bytes.size());
  EXPECT_TRUE(interactive == headless_bytes) << interactive.size() << " bytes on the screen's run, "
                                             << headless_bytes.size() << " without the screen";
}

// Every choice and criterion from the command line, the pages as text: the program
// starts with them set, as if chosen in the menus.
TEST_F(HeadlessRunTmuxTest, TheSameOptionsOnTheScreenAndWithoutItGiveTheSameText) {
  const std::string options =
      "--tables=all --cards --charts=all --students=sample --sample --sex=F --filter=3 "
      "--scale=T:vitesse=auto --scale=A:score=10..90 --printer=text:pages.txt";
  StartProgram(options + " '" + demo1 + "' '" + demo2 + "'");
  ASSERT_TRUE(tmux.WaitFor("the menu bar after the loading", [&] {
    return tmux.Row(1) == kMenuBar && tmux.Row(25).rfind(" Entrée des fichiers", 0) == 0;
  }));
  std::vector<std::string> arguments;
  std::istringstream words(options);
  for (std::string word; words >> word;) arguments.push_back(word);
  arguments.insert(arguments.end(), {demo1, demo2});
  const std::string headless_text = RunWithoutTheScreen(arguments, "pages.txt");
  EXPECT_GT(headless_text.size(), 10000u);
  const std::string interactive = Execute("pages.txt", headless_text.size());
  EXPECT_TRUE(interactive == headless_text) << interactive.size() << " bytes on the screen's run, "
                                            << headless_text.size() << " without the screen";
}

}  // namespace
}  // namespace taviro
