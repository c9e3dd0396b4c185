/*
 * Looks up entry points in modules by file name and symbol, then drives the PDF writer through its
 * module. A lookup must give either a pointer with an empty error or a null pointer with a French
 * reason. The writer is taken through its order of calls: start a report, add a sheet, finish into
 * a string. A report without a sheet and a path that cannot be written must bring their errors
 * back to the caller.
 */
#include "platform/documents/program_module.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/workbook_module.hpp"
#include "platform/documents/pdf_module.hpp"
#include "support/pdf_sheets.hpp"

namespace taviro {
namespace {

using testing::WritePdfFileInModule;

// The modules are built beside the program, where the tests run too.
TEST(ProgramModuleTest, EntryPointsAreFoundOrTheReasonIsSaid) {
  struct Case {
    const char* what;
    std::string module;
    const char* symbol;
    const char* reason;  // in the error; empty when the entry is found
  };
  const std::vector<Case> cases = {
      {"the PDF writer", kPdfModule, kPdfStartEntry, ""},
      {"the workbook writer", kWorkbookModule, kWorkbookEntry, ""},
      {"no such module", "taviro-nothing.so", kPdfStartEntry,
       "le module taviro-nothing.so manque à côté du programme"},
      {"no such entry point", kPdfModule, "taviro_nothing",
       "n'a pas le point d'entrée taviro_nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    void* entry = ModuleEntry(c.module, c.symbol, error);
    // For a failure only a fragment of the message is looked for, so the wording around it may
    // change.
    if (std::string(c.reason).empty()) {
      EXPECT_NE(entry, nullptr) << error;
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(entry, nullptr);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

// The program's way to the PDF writer gives what the writer gives, errors included.
TEST(ProgramModuleTest, ThePdfWriterInItsModuleWritesAndFails) {
  ScreenCells page{};
  for (auto& row : page) {
    for (Cell& cell : row) cell.ch = 'x';
  }
  std::string error;
  std::unique_ptr<PdfReportDocument> report = StartPdfReportInModule(error);
  ASSERT_NE(report, nullptr) << error;
  ASSERT_TRUE(report->AddSheet({page}));
  std::string bytes;
  const PdfResult rendered = FinishPdfBytes(*report, {"Essai", {}, {}}, bytes);
  ASSERT_TRUE(rendered.ok) << rendered.error;
  // A backward search from position 0 can match only at the start, so this asks for a prefix.
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

  // A new report replaces the finished one and gets no sheet: finishing it must fail rather than
  // give a document without pages.
  report = StartPdfReportInModule(error);
  ASSERT_NE(report, nullptr) << error;
  const PdfResult empty = FinishPdfBytes(*report, {"Essai", {}, {}}, bytes);
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.error, "aucune page à écrire");
  const PdfResult missing = WritePdfFileInModule({{page}}, "/nonexistent/folder/pages.pdf");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error.rfind("/nonexistent/folder/pages.pdf : ", 0), 0u) << missing.error;
}

}  // namespace
}  // namespace taviro
