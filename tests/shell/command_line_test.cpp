// The command line of the real program: what it prints and its exit status, before any
// screen opens.
#include "shell/command_line.hpp"

#include <gtest/gtest.h>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using Outcome = testing::ProgramRun;

// Runs the program with the arguments, standard input not a terminal.
Outcome RunTaviro(const testing::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), TAVIRO_BINARY);
  return testing::RunProgram(dir, std::move(args));
}

TEST(CommandLineTest, UsageErrorsNameTheArgumentAndExitWithTwo) {
  testing::TempDir dir;
  dir.Write("notes.txt", "pas un disque");
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the first line on standard error
  };
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  const Case cases[] = {
      {{"--couleur"}, "taviro : « --couleur » : option inconnue"},
      {{"-x"}, "taviro : « -x » : option inconnue"},
      {{"--printer"}, "taviro : « --printer » : il manque la valeur de l'option"},
      {{"-p"}, "taviro : « -p » : il manque la valeur de l'option"},
      {{dir.File("absent")}, "taviro : « " + dir.File("absent") + " » : n'existe pas"},
      {{dir.File("notes.txt")}, "taviro : « " + dir.File("notes.txt") + " » : " + none},
      {{"--printer=ps:x"},
       "taviro : « ps:x » : destination inutilisable : format inconnu « ps » (raw, text ou pdf)"},
      {{"--printer=" + dir.File("nul/part.pdf")},
       "taviro : « " + dir.File("nul/part.pdf") +
           " » : destination inutilisable : le dossier n'existe pas"},
      {{"-p", dir.path()},
       "taviro : « " + dir.path() + " » : destination inutilisable : est un dossier"},
      {{"--printer=pdf:|"}, "taviro : « pdf:| » : destination inutilisable : commande vide"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunTaviro(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err, c.line + "\nEssayez « taviro --help »\n") << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
  }
}

TEST(CommandLineTest, HelpAndVersion) {
  testing::TempDir dir;
  for (const char* help : {"--help", "-h"}) {
    const Outcome run = RunTaviro(dir, {help, "ignoré-après-l-aide"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, HelpText());
    EXPECT_NE(run.out.find("--printer='pdf:|lp -d bureau'"), std::string::npos);
    EXPECT_NE(run.out.find("FAT12 ou FAT16"), std::string::npos);
  }
  const Outcome version = RunTaviro(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("taviro 3.2 (construction ", 0), 0u) << version.out;
}

TEST(CommandLineTest, WithoutATerminalTheProgramEndsWithOne) {
  testing::TempDir dir;
  const Outcome run = RunTaviro(dir, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "taviro : il faut un terminal : lancez TAVIRO dans un terminal de 80 x 25 au moins\n");
}

TEST(CommandLineTest, DestinationsAndDisksInAnyOrder) {
  testing::TempDir dir;
  dir.Write("FICGEST.DAT", std::string(256, ' '));  // a disk holds a roster
  std::string a0 = "taviro", a1 = dir.path(), a2 = "--printer=text:" + dir.File("pages.txt"),
              a3 = dir.path();
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  auto parsed = ParseCommandLine(4, argv);
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const CommandLine& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.disks.size(), 2u);
  EXPECT_EQ(line.printer.format, PageFormat::kText);
  EXPECT_EQ(line.printer.target, dir.File("pages.txt"));
  EXPECT_FALSE(line.printer.command);

  struct Case {
    std::string text;
    PageFormat format;
    std::string target;
    bool command;
  };
  const Case cases[] = {
      {dir.File("LPT1"), PageFormat::kRaw, dir.File("LPT1"), false},
      {"raw:" + dir.File("LPT1"), PageFormat::kRaw, dir.File("LPT1"), false},
      {"pdf:" + dir.File("classe.pdf"), PageFormat::kPdf, dir.File("classe.pdf"), false},
      {"pdf:|lp -d bureau", PageFormat::kPdf, "lp -d bureau", true},
      {"|cat >> x", PageFormat::kRaw, "cat >> x", true},
      {"text:|lpr", PageFormat::kText, "lpr", true},
  };
  for (const Case& c : cases) {
    const auto destination = ParseDestination(c.text);
    ASSERT_TRUE(std::holds_alternative<Destination>(destination)) << c.text;
    const Destination& d = std::get<Destination>(destination);
    EXPECT_EQ(d.format, c.format) << c.text;
    EXPECT_EQ(d.target, c.target) << c.text;
    EXPECT_EQ(d.command, c.command) << c.text;
  }
}

}  // namespace
}  // namespace taviro
