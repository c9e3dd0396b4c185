#include "report/pdf_printer.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "platform/documents/pdf_module.hpp"
#include "platform/processes/child_process.hpp"
#include "support/pdf_document.hpp"
#include "support/pdf_sheets.hpp"
#include "support/printer_sink.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

using testing::RenderPdf;

// A page that says what it is on its second row.
PrintedPage Page(const std::string& mark, bool eject) {
  PrintedPage page;
  const std::string text = Cp(mark);
  for (std::size_t i = 0; i < text.size(); ++i) {
    page.cells[1][2 + i].ch = static_cast<std::uint8_t>(text[i]);
  }
  if (eject) page.eject = '\f';
  return page;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  std::strftime(day, sizeof day, "%d/%m/%Y", &local);
  return day;
}

// A student's name as the roster holds it: CP850, 30 bytes.
std::string RosterName(const std::string& utf8) {
  std::string name = Cp(utf8);
  name.resize(30, ' ');
  return name;
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindInPath("pdftotext")) {
      GTEST_SKIP() << "poppler-utils is not installed";
    }
  }

  // The pages in order, a page eject before every other one as the pager gives them.
  // The printer starts each part's sheets itself, whatever page ejects come.
  void Print(const std::vector<std::string>& marks) {
    for (const std::string& mark : marks) {
      ASSERT_TRUE(printer.Print(Page(mark, eject_next), wait).printed);
      eject_next = !eject_next;
    }
  }
  void BeginPart(PartKind kind, const std::string& name = {}) {
    printer.BeginPart({kind, kind == PartKind::kStudent ? RosterName(name) : ""}, wait);
  }

  testing::TempDir dir;
  std::string path = dir.File("classe.pdf");
  PdfPrinter printer{path};
  testing::NoWait wait;
  bool eject_next = true;
};

// The automatic run as one report: the description, then each student on sheets of
// their own (the last description page and the first student page share none), with a
// bookmark each and the student's reports under it; each sheet's footer has the date,
// its number over the report's sheets and the student's name on the student's sheets.
TEST_F(PdfPrinterTest, TheAutomaticRunHasItsPartsAsBookmarksAndFootersAndSheets) {
  printer.NameReport(PrinterPort::Naming::kReport, "Automatique > Exécution");
  printer.NameReport(PrinterPort::Naming::kReport, "TAVIRO : traitement automatique");
  BeginPart(PartKind::kDescription);
  Print({"description 1", "description 2", "description 3"});
  BeginPart(PartKind::kStudent, "Lefèvre        Sébastien");
  printer.NameReport(PrinterPort::Naming::kSection, "Fiche");
  Print({"fiche Lefèvre"});
  printer.NameReport(PrinterPort::Naming::kSection, "Tableau série T");
  Print({"série T Lefèvre 1", "série T Lefèvre 2"});
  BeginPart(PartKind::kStudent, "Michel         Agnès");
  printer.NameReport(PrinterPort::Naming::kSection, "Fiche");
  Print({"fiche Michel"});
  ASSERT_EQ(printer.EndReport(wait), "");

  const testing::PdfDocumentView pdf = testing::ReadPdfDocument(path);
  ASSERT_TRUE(pdf.read);
  // 1-2 | 3 | Lefèvre: fiche (no page eject before it) | T 1-2 | Michel: fiche
  EXPECT_EQ(pdf.pages, 5);
  EXPECT_EQ(pdf.bookmarks, (std::vector<std::string>{
                               "TAVIRO : traitement automatique @1",
                               "  Description de l'échantillon @1",
                               "  Lefèvre Sébastien @3",
                               "    Fiche @3",
                               "    Tableau série T @4",
                               "  Michel Agnès @5",
                               "    Fiche @5",
                           }));
  EXPECT_EQ(pdf.title, "TAVIRO : traitement automatique du " + Today());
  EXPECT_EQ(pdf.creator, "TAVIRO 3.2");
  EXPECT_TRUE(pdf.creation_date.starts_with("D:20")) << pdf.creation_date;
  EXPECT_EQ(pdf.language, "fr");

  const std::vector<std::string> footers = {
      Today() + "    page 1 / 5",
      Today() + "    page 2 / 5",
      Today() + "    page 3 / 5    Lefèvre Sébastien",
      Today() + "    page 4 / 5    Lefèvre Sébastien",
      Today() + "    page 5 / 5    Michel Agnès",
  };
  const std::vector<std::vector<std::string>> marks = {{"description 1", "description 2"},
                                                       {"description 3"},
                                                       {"fiche Lefèvre"},
                                                       {"série T Lefèvre 1", "série T Lefèvre 2"},
                                                       {"fiche Michel"}};
  for (int sheet = 1; sheet <= 5; ++sheet) {
    SCOPED_TRACE(sheet);
    const std::string text = testing::PdfPageText(path, sheet);
    // pdftotext -layout keeps runs of blanks: the footer's words are looked for alone.
    EXPECT_NE(text.find("page " + std::to_string(sheet) + " / 5"), std::string::npos) << text;
    EXPECT_NE(text.find(Today()), std::string::npos) << text;
    const std::string& footer = footers[static_cast<std::size_t>(sheet - 1)];
    const bool named =
        footer.find("Sébastien") != std::string::npos || footer.find("Agnès") != std::string::npos;
    EXPECT_EQ(
        text.find("Sébastien") != std::string::npos || text.find("Agnès") != std::string::npos,
        named)
        << text;
    for (const std::string& mark : marks[static_cast<std::size_t>(sheet - 1)]) {
      EXPECT_NE(text.find(mark), std::string::npos) << mark << "\n" << text;
    }
  }
}

// Reports one after the other: each starts a sheet, numbers its own sheets and has its
// bookmark after the earlier ones; the document keeps the title of its first report.
// A report printed from the menus for one student has that student in its footers.
TEST_F(PdfPrinterTest, EachReportAddsItsSheetsAndBookmarkAfterTheEarlierOnes) {
  printer.NameReport(PrinterPort::Naming::kReport, "Résultats > Série A");
  BeginPart(PartKind::kDescription);
  Print({"table 1", "table 2", "table 3"});
  ASSERT_EQ(printer.EndReport(wait), "");
  printer.NameReport(PrinterPort::Naming::kReport, "Graphiques > Série A");
  BeginPart(PartKind::kStudent, "Garcia         José");
  Print({"chart 1"});
  ASSERT_EQ(printer.EndReport(wait), "");
  // A command that printed nothing changes nothing.
  printer.NameReport(PrinterPort::Naming::kReport, "Critères");
  ASSERT_EQ(printer.EndReport(wait), "");

  const testing::PdfDocumentView pdf = testing::ReadPdfDocument(path);
  ASSERT_TRUE(pdf.read);
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_EQ(pdf.bookmarks,
            (std::vector<std::string>{"Résultats > Série A @1", "Graphiques > Série A @3"}));
  EXPECT_EQ(pdf.title, "Résultats > Série A du " + Today());
  EXPECT_NE(testing::PdfPageText(path, 2).find("page 2 / 2"), std::string::npos);
  const std::string third = testing::PdfPageText(path, 3);
  EXPECT_NE(third.find("page 1 / 1"), std::string::npos) << third;
  EXPECT_NE(third.find("Garcia"), std::string::npos) << third;
  EXPECT_NE(third.find("chart 1"), std::string::npos) << third;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"classe.pdf"});
}

// A file that is there when the program starts: a PDF keeps its pages and bookmarks
// before the new ones (even one TAVIRO did not make), an empty file holds none, and
// anything else is refused, untouched.
TEST_F(PdfPrinterTest, AFileThereAtStartKeepsItsPagesOrIsRefused) {
  // Another program's document: two sheets of cairo's with no bookmark.
  std::string other;
  ASSERT_TRUE(
      RenderPdf({{Page("autre 1", false).cells}, {Page("autre 2", false).cells}}, other).ok);
  dir.Write("classe.pdf", other);
  EXPECT_EQ(PdfFileRefusalInModule(path), std::nullopt);
  printer.NameReport(PrinterPort::Naming::kReport, "Liste > Totalité");
  Print({"liste"});
  ASSERT_EQ(printer.EndReport(wait), "");
  testing::PdfDocumentView pdf = testing::ReadPdfDocument(path);
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_EQ(pdf.bookmarks, std::vector<std::string>{"Liste > Totalité @3"});
  EXPECT_NE(testing::PdfPageText(path, 1).find("autre 1"), std::string::npos);
  EXPECT_NE(testing::PdfPageText(path, 3).find("liste"), std::string::npos);

  dir.Write("vide.pdf", "");
  EXPECT_EQ(PdfFileRefusalInModule(dir.File("vide.pdf")), std::nullopt);
  EXPECT_EQ(PdfFileRefusalInModule(dir.File("absent.pdf")), std::nullopt);
  for (const std::string& bytes : {std::string("des notes"), other.substr(0, other.size() / 2)}) {
    dir.Write("autre.pdf", bytes);
    EXPECT_EQ(PdfFileRefusalInModule(dir.File("autre.pdf")),
              "n'est pas un document PDF que TAVIRO sait lire, ses pages seraient perdues");
  }
}

// The file changed under the program into something that is no PDF: the report is
// refused and the file left as it is.
TEST_F(PdfPrinterTest, AFileThatIsNoLongerAPdfIsLeftAsItIs) {
  Print({"page 1"});
  ASSERT_EQ(printer.EndReport(wait), "");
  dir.Write("classe.pdf", "écrasé");
  Print({"page 2"});
  EXPECT_EQ(printer.EndReport(wait),
            path +
                " : le fichier n'est plus un document PDF que TAVIRO sait lire : il est "
                "laissé tel quel");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"classe.pdf"});
}

}  // namespace
}  // namespace taviro
