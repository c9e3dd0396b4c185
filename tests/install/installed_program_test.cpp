// The installed program, run from its installed tree as a user runs it: cmake --install
// into a fresh prefix, or, when TAVIRO_INSTALLED_PREFIX is set, the tree a package put
// there (CI installs the Debian package and runs these tests on /usr).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

namespace fs = std::filesystem;
using testing::ColumnOf;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

// The installed files, relative to the prefix (GNUInstallDirs, as the build was
// configured).
const std::set<std::string> kInstalledFiles = {
    TAVIRO_BINDIR "/taviro",
    TAVIRO_BINDIR "/taviro-mkdisk",
    TAVIRO_MODULE_INSTALL_DIR "/taviro-pdf.so",
    TAVIRO_MODULE_INSTALL_DIR "/taviro-xlsx.so",
    TAVIRO_MANDIR "/man1/taviro.1.gz",
    TAVIRO_MANDIR "/man1/taviro-mkdisk.1.gz",
    TAVIRO_DATADIR "/bash-completion/completions/taviro",
    TAVIRO_DOCDIR "/README.md",
    TAVIRO_DOCDIR "/ARCHITECTURE.md",
    TAVIRO_DEMO_INSTALL_DIR "/disk1.img",
    TAVIRO_DEMO_INSTALL_DIR "/disk2.img",
};

class InstalledProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* installed = std::getenv("TAVIRO_INSTALLED_PREFIX");
    if (installed != nullptr && *installed != '\0') {
      prefix_ = installed;
      if (!prefix_.ends_with("/")) prefix_ += "/";
      return;
    }
    prefix_ = scratch_.File("prefix/");
    const ProgramRun install = RunProgram(
        scratch_, {TAVIRO_CMAKE_COMMAND, "--install", TAVIRO_BUILD_DIR, "--prefix", prefix_});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    installed_here_ = true;
  }

  std::string Installed(const std::string& relative) const { return prefix_ + relative; }
  std::string Demo(int n) const {
    return Installed(TAVIRO_DEMO_INSTALL_DIR "/disk" + std::to_string(n) + ".img");
  }
  ProgramRun Run(std::vector<std::string> args) const {
    args.insert(args.begin(), Installed(TAVIRO_BINDIR "/taviro"));
    return RunProgram(scratch_, std::move(args));
  }

  TempDir scratch_;
  std::string prefix_;
  bool installed_here_ = false;
};

TEST_F(InstalledProgramTest, TheTreeHoldsTheProgramItsModulesPagesCompletionAndDemo) {
  std::set<std::string> files;
  if (installed_here_) {
    for (const auto& entry : fs::recursive_directory_iterator(prefix_)) {
      if (!entry.is_directory()) files.insert(fs::relative(entry.path(), prefix_).string());
    }
    EXPECT_EQ(files, kInstalledFiles);
  } else {
    for (const std::string& file : kInstalledFiles) {
      EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
    }
  }
  // The program finds its modules in the installed folder, none beside it.
  EXPECT_FALSE(fs::exists(Installed(TAVIRO_BINDIR "/taviro-pdf.so")));
  EXPECT_FALSE(fs::exists(Installed(TAVIRO_BINDIR "/taviro-xlsx.so")));
}

TEST_F(InstalledProgramTest, VersionHelpExportAndManualPageFromTheInstalledTree) {
  const ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("taviro 3.2 (construction ", 0), 0u) << version.out;

  const ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  const std::string demo = fs::canonical(Installed(TAVIRO_DEMO_INSTALL_DIR)).string();
  EXPECT_NE(help.out.find("\nDisques de démonstration : " + demo + "/\n"), std::string::npos)
      << help.out;

  // The workbook module, loaded from the installed modules' folder.
  const ProgramRun exported = Run({"--export=" + scratch_.File("classe.xlsx"), Demo(1), Demo(2)});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.err.find("26 élèves lus sur 2 disques"), std::string::npos) << exported.err;
  EXPECT_TRUE(fs::is_regular_file(scratch_.File("classe.xlsx")));

  const ProgramRun man =
      RunProgram(scratch_, {"env", "MANWIDTH=80", "LC_ALL=C.UTF-8", "man", "--warnings", "-l",
                            Installed(TAVIRO_MANDIR "/man1/taviro.1.gz")});
  EXPECT_EQ(man.status, 0);
  EXPECT_EQ(man.err, "");
  EXPECT_NE(man.out.find("--printer=DEST"), std::string::npos) << man.out;

  const ProgramRun mkdisk = RunProgram(scratch_, {Installed(TAVIRO_BINDIR "/taviro-mkdisk")});
  EXPECT_EQ(mkdisk.status, 2);
  EXPECT_EQ(mkdisk.err, "usage: taviro-mkdisk DESCRIPTION OUTDIR\n");
}

// In a terminal, on the installed demo disks: a page of the series A table printed to a
// PDF, by the PDF module from the installed modules' folder.
TEST_F(InstalledProgramTest, PrintsAPdfInATerminal) {
  if (!testing::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string menu_bar =
      "  Fichiers   Critères   Automatique   Résultats   Graphiques   Options   Liste  ";
  testing::TmuxSession tmux;
  ASSERT_TRUE(tmux.Start("cd '" + scratch_.path() + "' && '" + Installed(TAVIRO_BINDIR "/taviro") +
                         "' '" + Demo(1) + "' '" + Demo(2) +
                         "' --printer=pdf:pages.pdf; echo \"STATUS $?\"; exec sleep 600"));
  const auto at = [&](int row, int col, const std::string& text) {
    return tmux.WaitFor("\"" + text + "\" at row " + std::to_string(row),
                        [&] { return ColumnOf(tmux.Row(row), text) == col; });
  };
  ASSERT_TRUE(tmux.WaitFor("the menu bar after the loading", [&] {
    return tmux.Row(1) == menu_bar && tmux.Row(25).rfind(" Entrée des fichiers", 0) == 0;
  }));
  // Critères: a sample of everyone; then Résultats > Série A, its first page printed.
  tmux.SendKeys({"c"});
  ASSERT_TRUE(at(5, 14, "Choix d'un échantillon"));
  tmux.SendKeys({"Down", "Down", "Enter"});
  ASSERT_TRUE(at(5, 39, "OUI"));
  // Each Esc waits for its screen: Esc and a key at once are Alt and the key.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the criteria to close",
                           [&] { return ColumnOf(tmux.Row(5), "Choix d'un échantillon") == 0; }));
  tmux.SendKeys({"r", "Down", "Down", "Enter"});
  ASSERT_TRUE(at(1, 2, " série A "));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(at(1, 71, " <suite> "));
  ASSERT_TRUE(tmux.WaitFor("the menu bar again", [&] {
    if (tmux.Row(1) == menu_bar) return true;
    tmux.SendKeys({"Space"});
    return false;
  }));
  // Leave: the submenu, the bar, Oui, a key at the disk prompt.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("the submenu to close",
                           [&] { return ColumnOf(tmux.Row(2), "┌─────────┐") == 0; }));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(at(12, 26, "  Demande de retour au DOS.  "));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(at(12, 26, "  Mettez la dsk DOS en <A>   "));
  tmux.SendKeys({"x"});
  ASSERT_TRUE(tmux.WaitForText("STATUS 0"));

  std::ifstream pdf(scratch_.File("pages.pdf"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(pdf), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << tmux.Screen();
  const std::string text =
      testing::RunCommand({"pdftotext", "-layout", scratch_.File("pages.pdf"), "-"}).out;
  EXPECT_NE(text.find("ECHANTILLON"), std::string::npos) << text;
}

}  // namespace
}  // namespace taviro
