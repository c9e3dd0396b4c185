// The command line of the real program: what it prints and its exit status, before any
// screen opens.
#include "shell/command_line.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "disk_writer.hpp"
#include "platform/documents/pdf_writer.hpp"
#include "support/disk_image.hpp"
#include "support/pdf_sheets.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using testing::RenderPdf;

using Outcome = testing::ProgramRun;
namespace fs = std::filesystem;

const std::string kTryHelp = "\nEssayez « taviro --help »\n";
const std::string kNoTerminal =
    "taviro : il faut un terminal : lancez TAVIRO dans un terminal de 80 x 25 au moins\n";

// Runs the program with the arguments, standard input not a terminal.
Outcome RunTaviro(const testing::TempDir& dir, std::vector<std::string> args,
                  const std::string& program = TAVIRO_BINARY) {
  args.insert(args.begin(), program);
  return testing::RunProgram(dir, std::move(args));
}

using testing::ReadAll;

disk::Disk OneStudent() {
  disk::StudentFile s;
  s.number = 1;
  s.surname = "Martin";
  s.first_name = "Paul";
  disk::Disk d;
  d.students = {s};
  return d;
}

// A socket file, bound and left behind.
bool MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// Where the user's files stand: a course disk as a folder and as an image, a FIFO, a
// socket, a read-only file, links.
class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() {
    dir.Write("notes.txt", "pas un disque");
    dir.Write("lecture-seule.pdf", "ancien");
    chmod(dir.File("lecture-seule.pdf").c_str(), 0444);
    dir.Write("lecture-seule.xlsx", "ancien");
    chmod(dir.File("lecture-seule.xlsx").c_str(), 0444);
    disk::WriteDisk(OneStudent(), course);
    image_made = testing::MakeFatImage(course, image, 12);
    mkfifo(fifo.c_str(), 0600);
    socket_made = MakeSocket(dir.File("prise"));
    fs::create_symlink(image, dir.File("lien-image"));
    fs::create_directory(dir.File("sortie"));
  }

  testing::TempDir dir;
  testing::TempDir runs;  // where the program runs and its outputs go
  const std::string course = dir.File("classe-a");
  const std::string image = dir.File("classe-a.img");
  const std::string fifo = dir.File("fifo");
  bool image_made = false;
  bool socket_made = false;
};

TEST_F(CommandLineTest, EachUsageErrorNamesItsArgumentAndEndsWithTwo) {
  ASSERT_TRUE(image_made) << "mkfs.fat and mcopy (dosfstools, mtools)";
  ASSERT_TRUE(socket_made);
  const std::string none = "n'est ni un dossier ni une image de disquette FAT12 ou FAT16";
  const std::string unusable = " » : destination inutilisable : ";
  const std::string data_name =
      "porte le nom d'un fichier du cours (FICGEST.DAT, ELEVnn.DAT), qui n'est jamais écrit";
  const std::string fat = "est une image de disque FAT12 ou FAT16, qui serait écrasée";
  const std::string xlsx = runs.File("classe.xlsx");
  const std::string formats = PageFormatWords();  // "raw, text ou pdf"
  struct Case {
    std::vector<std::string> args;
    std::string line;  // standard error's first line, after "taviro : "
  };
  const Case cases[] = {
      // Options.
      {{"--couleur"}, "« --couleur » : option inconnue"},
      {{"-x"}, "« -x » : option inconnue"},
      {{"--help", "-qq"}, "« -q » : option inconnue"},
      {{"-hq"}, "« -q » : option inconnue"},
      {{"-qh"}, "« -q » : option inconnue"},
      {{"--help=x"}, "« --help » : l'option ne prend pas de valeur"},
      {{"--version=x"}, "« --version » : l'option ne prend pas de valeur"},
      {{"--vers=2"}, "« --vers » : l'option ne prend pas de valeur"},
      {{"--printer"}, "« --printer » : il manque la valeur de l'option"},
      {{"-p"}, "« -p » : il manque la valeur de l'option"},
      {{"-hp"}, "« -p » : il manque la valeur de l'option"},
      {{"--printer="}, "« --printer » : la valeur de l'option est vide"},
      {{"--printer", ""}, "« --printer » : la valeur de l'option est vide"},
      {{"-p", ""}, "« -p » : la valeur de l'option est vide"},
      {{"--export=", course}, "« --export » : la valeur de l'option est vide"},
      {{"--export=" + runs.File("c.csv"), "--separator=", course},
       "« --separator » : la valeur de l'option est vide"},
      // Disks.
      {{dir.File("absent")}, "« " + dir.File("absent") + " » : n'existe pas"},
      {{dir.File("notes.txt")}, "« " + dir.File("notes.txt") + " » : " + none},
      // Destinations as they read.
      {{"--printer=ps:x"},
       "« ps:x" + unusable + "format inconnu « ps » (" + formats +
           ") ; un fichier dont le nom contient « : » s'écrit ./ps:x"},
      {{"-p", "rapport:1.txt"},
       "« rapport:1.txt" + unusable + "format inconnu « rapport » (" + formats +
           ") ; un fichier dont le nom contient « : » s'écrit ./rapport:1.txt"},
      {{"--printer=pdf:|"}, "« pdf:|" + unusable + "commande vide"},
      {{"--printer=PDF:"}, "« PDF:" + unusable + "fichier vide"},
      // Destinations as they stand.
      {{"--printer=" + dir.File("nul/part.pdf")},
       "« " + dir.File("nul/part.pdf") + unusable + "le dossier n'existe pas"},
      {{"-p", dir.File("sortie")}, "« " + dir.File("sortie") + unusable + "est un dossier"},
      {{"-p", course},
       "« " + course + unusable + "est un dossier qui contient FICGEST.DAT (un disque du cours)"},
      {{"-p", image}, "« " + image + unusable + fat},
      {{"-p", "text:" + image}, "« text:" + image + unusable + fat},
      {{"-p", "pdf:" + image}, "« pdf:" + image + unusable + fat},
      {{"-p", dir.File("lien-image")}, "« " + dir.File("lien-image") + unusable + fat},
      {{"-p", course + "/FICGEST.DAT"}, "« " + course + "/FICGEST.DAT" + unusable + data_name},
      {{"-p", dir.File("elev07.dat")}, "« " + dir.File("elev07.dat") + unusable + data_name},
      {{"-p", "pdf:" + dir.File("Elev40.Dat")},
       "« pdf:" + dir.File("Elev40.Dat") + unusable + data_name},
      {{"-p", "pdf:/dev/null"},
       "« pdf:/dev/null" + unusable + "est un périphérique, pas un fichier ordinaire"},
      {{"-p", "pdf:" + fifo},
       "« pdf:" + fifo + unusable + "est une FIFO, pas un fichier ordinaire"},
      {{"-p", "pdf:" + dir.File("prise")},
       "« pdf:" + dir.File("prise") + unusable + "est une socket, pas un fichier ordinaire"},
      // Root may write a 444 file, but it was made read-only on purpose: refused too.
      {{"-p", "pdf:" + dir.File("lecture-seule.pdf")},
       "« pdf:" + dir.File("lecture-seule.pdf") + unusable + "n'est pas accessible en écriture"},
      // What an export would replace.
      {{"--export=" + xlsx}, "« --export » : il faut au moins un DISQUE à lire"},
      {{"--separator=;", course}, "« --separator » : ne va qu'avec --export"},
      {{"--export=" + runs.File("classe.ods"), course},
       "« " + runs.File("classe.ods") + " » : le nom du fichier doit finir par .xlsx ou .csv"},
      {{"--export=" + dir.File("lecture-seule.xlsx"), course},
       "« " + dir.File("lecture-seule.xlsx") + " » : n'est pas accessible en écriture"},
      {{"--export=" + dir.File("sortie.xlsx"), course},
       "« " + dir.File("sortie.xlsx") + " » : est un dossier"},
      {{"--export=" + dir.File("fifo.csv"), course},
       "« " + dir.File("fifo-T.csv") + " » : est une FIFO, pas un fichier ordinaire"},
  };
  fs::create_directory(dir.File("sortie.xlsx"));
  mkfifo(dir.File("fifo-T.csv").c_str(), 0600);
  const std::string image_before = ReadAll(image);
  for (const Case& c : cases) {
    const Outcome run = RunTaviro(runs, c.args);
    const std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.err, "taviro : " + c.line + kTryHelp) << shown;
    EXPECT_EQ(run.out, "") << shown;
  }
  // Nothing was written anywhere.
  EXPECT_EQ(ReadAll(image), image_before);
  EXPECT_EQ(ReadAll(dir.File("lecture-seule.pdf")), "ancien");
  EXPECT_FALSE(fs::exists(dir.File("elev07.dat")));
  EXPECT_EQ(runs.Names(), (std::vector<std::string>{"err", "out"}));
}

// A disk as a block device (a loop device over the course image, where root may make
// one): refused whatever the format, and left as it was.
TEST_F(CommandLineTest, ABlockDeviceIsNeverAPrinter) {
  const std::string reason = "est un périphérique bloc (un disque), qui serait écrasé";
  // The check itself, for systems where no device can be made.
  EXPECT_EQ(DestinationRefusal(Destination{PageFormatOfWord("raw"), "/dev/sdb", false},
                               TargetInfo{TargetKind::kBlockDevice, "/dev/sdb", std::nullopt}),
            reason);
  ASSERT_TRUE(image_made);
  const testing::LoopDevice device(image);
  if (device.path().empty()) GTEST_SKIP() << "no loop device (root and losetup)";
  fs::create_symlink(device.path(), dir.File("LPT1"));
  const std::string before = ReadAll(device.path());
  for (const std::string& destination :
       {device.path(), "text:" + device.path(), "pdf:" + device.path(), dir.File("LPT1")}) {
    const Outcome run = RunTaviro(runs, {"-p", destination});
    EXPECT_EQ(run.status, 2) << destination;
    EXPECT_EQ(run.err,
              "taviro : « " + destination + " » : destination inutilisable : " + reason + kTryHelp);
  }
  EXPECT_EQ(ReadAll(device.path()), before);
}

// A pdf: file there at start keeps its pages: one that is no PDF is a usage error and
// stays as it was; a PDF, or an empty file, goes on to the terminal check.
TEST_F(CommandLineTest, APdfFileThatIsNoPdfIsRefusedAtStartUntouched) {
  std::string pdf;
  ASSERT_TRUE(RenderPdf({{ScreenCells{}}}, pdf).ok);
  struct Case {
    std::string bytes;
    int status;
  };
  for (const Case& c : {Case{"des notes\n", 2}, Case{pdf.substr(0, pdf.size() / 2), 2},
                        Case{pdf, 1}, Case{"", 1}}) {
    const std::string path = dir.File("notes.pdf");
    dir.Write("notes.pdf", c.bytes);
    const Outcome run = RunTaviro(runs, {"--printer=pdf:" + path});
    EXPECT_EQ(run.status, c.status) << c.bytes.size();
    EXPECT_EQ(run.err, c.status == 1 ? kNoTerminal
                                     : "taviro : « " + path +
                                           " » : destination inutilisable : n'est pas un "
                                           "document PDF que TAVIRO sait lire, ses pages "
                                           "seraient perdues" +
                                           kTryHelp);
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
}

// What the checks let through reaches the terminal check: a printer port or /dev/null for
// raw and text pages, a FIFO, a plain file on the course disk itself (the default LPT1
// lives there), a format word in capitals, a file name holding ":".
TEST_F(CommandLineTest, PrinterPortsFifosAndFilesBesideTheRosterAreAllowed) {
  const std::vector<std::string> allowed = {
      "/dev/null",
      "text:/dev/null",
      fifo,
      course + "/LPT1",
      "PDF:" + course + "/pages.pdf",
      "Text:" + dir.File("pages.txt"),
      "./rapport:1.txt",
      "|cat > /dev/null",
  };
  for (const std::string& destination : allowed) {
    const Outcome run = RunTaviro(runs, {"--printer=" + destination, course});
    EXPECT_EQ(run.status, 1) << destination;
    EXPECT_EQ(run.err, kNoTerminal) << destination;
  }
  EXPECT_FALSE(fs::exists(course + "/LPT1"));
}

TEST(CommandLineParseTest, DestinationsAndDisksInAnyOrder) {
  testing::TempDir dir;
  dir.Write("FICGEST.DAT", std::string(256, ' '));  // a disk holds a roster
  std::string a0 = "taviro", a1 = dir.path(), a2 = "--printer=text:" + dir.File("pages.txt"),
              a3 = dir.path();
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  auto parsed = ParseCommandLine(4, argv);
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const CommandLine& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.disks.size(), 2u);
  EXPECT_EQ(line.printer.format, PageFormatOfWord("text"));
  EXPECT_EQ(line.printer.target, dir.File("pages.txt"));
  EXPECT_FALSE(line.printer.command);

  struct Case {
    std::string text;
    const char* format;
    std::string target;
    bool command;
  };
  const Case cases[] = {
      {"LPT1", "raw", "LPT1", false},
      {"raw:LPT1", "raw", "LPT1", false},
      {"RAW:LPT1", "raw", "LPT1", false},
      {"pdf:classe.pdf", "pdf", "classe.pdf", false},
      {"Pdf:classe.pdf", "pdf", "classe.pdf", false},
      {"pdf:|lp -d bureau", "pdf", "lp -d bureau", true},
      {"|cat >> x", "raw", "cat >> x", true},
      {"TEXT:|lpr", "text", "lpr", true},
      {"./rapport:1.txt", "raw", "./rapport:1.txt", false},
      {"a.b:c", "raw", "a.b:c", false},
      {"pdf:raw:x", "pdf", "raw:x", false},
  };
  for (const Case& c : cases) {
    const auto destination = ParseDestinationText(c.text);
    ASSERT_TRUE(std::holds_alternative<Destination>(destination)) << c.text;
    EXPECT_EQ(std::get<Destination>(destination),
              (Destination{PageFormatOfWord(c.format), c.target, c.command}))
        << c.text;
  }
}

TEST_F(CommandLineTest, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    const Outcome run = RunTaviro(runs, {help, "ignoré-après-l-aide"});
    EXPECT_EQ(run.status, 0);
    // The demo folder as the program finds it, from its own path, links resolved.
    EXPECT_EQ(run.out, HelpText(std::filesystem::canonical(TAVIRO_DEMO_DIR).string() + "/"));
    EXPECT_NE(run.out.find("--printer='pdf:|lp -d bureau'"), std::string::npos);
    EXPECT_NE(run.out.find("FAT12 ou FAT16"), std::string::npos);
  }
  // Every line fits an 80-column terminal without wrapping, with the longest demo folder
  // a package gives.
  std::istringstream help(HelpText("/usr/share/doc/taviro/demo/"));
  for (std::string line; std::getline(help, line);) {
    std::size_t columns = 0;
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LT(columns, 80u) << line;
  }
  const Outcome version = RunTaviro(runs, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("taviro 3.2 (construction ", 0), 0u) << version.out;
}

TEST_F(CommandLineTest, WithoutATerminalTheProgramEndsWithOne) {
  const Outcome run = RunTaviro(runs, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kNoTerminal);
}

// The program copied where its modules are not: what needs one fails at start, with
// status 1, before any disk is read or screen opened; what does not runs as ever.
TEST_F(CommandLineTest, AMissingOrBrokenModuleEndsTheStartWithOne) {
  testing::TempDir bare;
  const std::string program = bare.File("taviro");
  fs::copy_file(TAVIRO_BINARY, program);
  const std::string csv = runs.File("classe.csv");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case missing[] = {
      {{"--printer=pdf:" + runs.File("pages.pdf")},
       "taviro : le module taviro-pdf.so manque à côté du programme\n"},
      {{"--printer=pdf:|cat"}, "taviro : le module taviro-pdf.so manque à côté du programme\n"},
      {{"--export=" + runs.File("classe.xlsx"), course},
       "taviro : le module taviro-xlsx.so manque à côté du programme\n"},
      {{"--printer=text:" + runs.File("pages.txt")}, kNoTerminal},
  };
  for (const Case& c : missing) {
    const Outcome run = RunTaviro(runs, c.args, program);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
  const Outcome exported = RunTaviro(runs, {"--export=" + csv, course}, program);
  EXPECT_EQ(exported.status, 0) << exported.err;

  // A file of that name that is no module.
  bare.Write("taviro-pdf.so", "pas un module");
  const Outcome broken = RunTaviro(runs, {"--printer=pdf:" + runs.File("pages.pdf")}, program);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err.rfind(
                "taviro : le module " + bare.File("taviro-pdf.so") + " ne se charge pas (", 0),
            0u)
      << broken.err;
  EXPECT_FALSE(fs::exists(runs.File("pages.pdf")));
}

}  // namespace
}  // namespace taviro
