// A destination whose file name holds {nom}: a file for each part, named after it, each
// file a printer of its own.
#include "report/part_files_printer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "report/page_formats.hpp"
#include "support/pdf_document.hpp"
#include "support/printer_sink.hpp"
#include "support/student_fixture.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

PartInfo StudentPart(const std::string& surname, const std::string& first) {
  return {PartKind::kStudent, testing::Name30(surname, first)};
}

TEST(PartFileNameTest, LettersAndAccentsStayWhatAFileNameCannotHoldBecomesAnUnderscore) {
  struct Case {
    PartInfo part;
    std::string file;
  };
  const Case cases[] = {
      {PartInfo{PartKind::kDescription, "description"}, "echantillon"},
      {StudentPart("Dupont", "Jean"), "Dupont-Jean"},
      {StudentPart(Cp("Émond"), Cp("Cédric")), "Émond-Cédric"},
      {StudentPart(Cp("Lefèvre"), Cp("Maëlle")), "Lefèvre-Maëlle"},
      {StudentPart("  Martin", "Anne Marie  "), "Martin-Anne_Marie"},
      {StudentPart("O/Neil", "Sean"), "O_Neil-Sean"},
      {StudentPart("Du\x01\x1b"
                   "pont",
                   "Je\x7f"
                   "an"),
       "Du__pont-Je_an"},
      {StudentPart("*?<>|:\"\\", "x"), "________-x"},
      {StudentPart("..", "Jean"), "_.-Jean"},  // no hidden file, no ".."
      {StudentPart("Dupont-Durand", "J.-P."), "Dupont-Durand-J.-P."},
      {StudentPart("Dupont", ""), "Dupont"},
      {StudentPart("", ""), "eleve"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartFileName(c.part), c.file) << c.file;
  }
  EXPECT_EQ(PartFilePath("rapports/{nom}.txt", "Dupont-Jean"), "rapports/Dupont-Jean.txt");
  EXPECT_EQ(PartFilePath("{nom}-{nom}.txt", "x"), "x-x.txt");
}

// 25 rows of 80 bytes and CR LF, then two more CR LF.
constexpr std::size_t kPageBytes = 25 * 82 + 4;

class PartFilesPrinterTest : public ::testing::Test {
 protected:
  // A page of the printer's state, its first cell the letter.
  PrintResult PrintPage(char letter, const PartStart& state) {
    PrintedPage page;
    for (auto& row : page.cells) {
      for (Cell& cell : row) cell.ch = ' ';
    }
    page.cells[0][0].ch = static_cast<std::uint8_t>(letter);
    if (state.setup_pending)
      page.setup =
          "\x1b"
          "CF";
    if (state.eject_toggle) page.eject = 12;
    return printer.Print(page, wait);
  }
  std::string Read(const std::string& name) const { return testing::ReadAll(dir.File(name)); }

  testing::TempDir dir;
  testing::NoWait wait;
  PartFilesPrinter printer{Destination{PageFormatOfWord("raw"), dir.File("{nom}.prn"), false}};
};

TEST_F(PartFilesPrinterTest, EachPartItsFileAndASecondOfTheSameNameTakesTwo) {
  const PartStart description = printer.BeginPart({PartKind::kDescription, {}}, wait);
  EXPECT_TRUE(description.own_printer);
  EXPECT_TRUE(description.setup_pending && description.eject_toggle);
  EXPECT_TRUE(PrintPage('D', description).printed);
  // A part that prints nothing makes no file and takes no name.
  printer.BeginPart(StudentPart("Vide", "Rien"), wait);
  for (const char letter : {'1', '2'}) {
    const PartStart student = printer.BeginPart(StudentPart("Dupont", "Jean"), wait);
    EXPECT_TRUE(student.setup_pending && student.eject_toggle) << "a printer of its own";
    EXPECT_TRUE(PrintPage(letter, student).printed);
  }
  // Names compared whatever their case, as a FAT disk compares them.
  PrintPage('3', printer.BeginPart(StudentPart("DUPONT", "JEAN"), wait));
  EXPECT_EQ(printer.EndReport(wait), "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"DUPONT-JEAN-3.prn", "Dupont-Jean-2.prn",
                                                   "Dupont-Jean.prn", "echantillon.prn"}));
  EXPECT_EQ(printer.files(), 4u);
  // Each file starts as a printer's stream: the set-up string, a page eject, the page.
  for (const auto& [file, letter] :
       {std::pair{"echantillon.prn", 'D'}, std::pair{"Dupont-Jean.prn", '1'},
        std::pair{"Dupont-Jean-2.prn", '2'}}) {
    const std::string bytes = Read(file);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x1b"
                                              "CF\x0c") +
                                      letter)
        << file;
    EXPECT_EQ(bytes.size(), 4u + kPageBytes) << file;
  }

  // The next report (from the menus) for the same student: his first file, where its
  // printer stopped: no set-up string again, the page on the sheet of the one before.
  const PartStart again = printer.BeginPart(StudentPart("Dupont", "Jean"), wait);
  EXPECT_FALSE(again.setup_pending);
  EXPECT_FALSE(again.eject_toggle);
  PrintPage('4', again);
  printer.EndReport(wait);
  const std::string bytes = Read("Dupont-Jean.prn");
  EXPECT_EQ(bytes.size(), 4u + 2 * kPageBytes);
  EXPECT_EQ(bytes[4 + kPageBytes], '4');
  EXPECT_EQ(printer.files(), 4u);
}

TEST_F(PartFilesPrinterTest, AFileThatCannotBeWrittenIsRefusedWithItsName) {
  std::filesystem::create_directory(dir.File("Dupont-Jean.prn"));
  const PrintResult refused =
      PrintPage('1', printer.BeginPart(StudentPart("Dupont", "Jean"), wait));
  EXPECT_FALSE(refused.printed);
  EXPECT_EQ(refused.cause, "« " + dir.File("Dupont-Jean.prn") + " » : est un dossier");
}

// In a PDF file per student, each report starts his pages on a sheet of their own and
// pairs them from there, as the destination's single PDF file does, whatever number of
// pages the report before left on his file.
TEST_F(PartFilesPrinterTest, ADocumentsFileStartsEachReportOnASheet) {
  PartFilesPrinter pdf{Destination{PageFormatOfWord("pdf"), dir.File("{nom}.pdf"), false}};
  const auto print_report = [&](std::vector<char> letters) {
    PartStart state = pdf.BeginPart(StudentPart("Dupont", "Jean"), wait);
    EXPECT_TRUE(state.eject_toggle) << "the report's first page starts a sheet";
    for (const char letter : letters) {
      PrintedPage page;
      for (auto& row : page.cells) {
        for (Cell& cell : row) cell.ch = static_cast<std::uint8_t>(letter);
      }
      if (state.eject_toggle) page.eject = 12;
      const PrintResult result = pdf.Print(page, wait);
      EXPECT_TRUE(result.printed);
      FollowPrintedPage(page, result, state.setup_pending, state.eject_toggle);
    }
    EXPECT_EQ(pdf.EndReport(wait), "");
  };
  print_report({'1'});
  print_report({'2', '3'});
  const testing::PdfDocumentView file = testing::ReadPdfDocument(dir.File("Dupont-Jean.pdf"));
  ASSERT_TRUE(file.read);
  EXPECT_EQ(file.pages, 2);  // 1 | 2-3
}

}  // namespace
}  // namespace taviro
