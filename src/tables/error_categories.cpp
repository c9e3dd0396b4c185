/*
 * Lays out one fixed page on a cleared screen: the heading with the student's name, the error
 * total, then a table of labelled rows with a percentage beside each count. The total is worked
 * out once and divides every share, so the percentages refer to the number shown on row 4. The
 * frame goes on after the text, and the pager takes the finished screen last.
 */
#include "tables/error_categories.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "models/catalogue.hpp"
#include "report/pager.hpp"
#include "report/report_context.hpp"
#include "textui/format.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// The total and the percentages both start here, right after the labels; padding to three
// characters keeps their last digits aligned.
constexpr int kValueCol = 58;

// Rounded, blank-padded to three, then "%".
std::string CategoryPercentage(unsigned count, unsigned long total) {
  // Each share is rounded by itself, so the column need not add up to 100: three shares of 33.3
  // show as 33% each.
  return PadLeft(std::to_string(RoundToLong(ErrorShare(count, total))), 3) + "%";
}

}  // namespace

void ShowErrorCategories(const ReportContext& report, const Student& student,
                         const SeriesCBlock& block) {
  Ui& ui = report.ui;
  Screen& screen = ui.screen;
  screen.Clear();
  screen.FastWrite(Cp(" série C "), 1, 2, ui.Attr(Colour::kMessage));
  screen.FastWrite(" " + DisplayName(student.name) + " ", 1, 16, ui.Attr(Colour::kMessage));

  const unsigned long total = ErrorTotal(block);
  screen.FastWrite(Cp("Nombre total d'erreurs depuis la 1ère séance          :"), 4, 2,
                   ui.Attr(Colour::kText));
  screen.FastWrite(PadLeft(std::to_string(total), 3), 4, kValueCol, ui.Attr(Colour::kEmphasis));
  screen.FastWrite(Cp("Pourcentages de répartition des erreurs par catégorie"), 6, 2,
                   ui.Attr(Colour::kText));

  struct Line {
    int row;
    const char* text;
    const std::uint16_t* count;  // none on the heading line
  };
  // The pointers reach into the caller's block, so this table is only good during the call. The
  // row 10 entry is a heading for the four below it and gets no percentage.
  const Line lines[] = {
      {8, "          - un mot-signal n'a pas été vu               : ", &block.not_seen},
      {10, "          - un autre mot a été pris pour le mot-signal", nullptr},
      {11, "                                   . même début        :", &block.same_beginning},
      {12, "                                   . même milieu       :", &block.same_middle},
      {13, "                                   . même fin          :", &block.same_end},
      {14, "                                   . sans ressemblance :", &block.no_resemblance},
  };
  for (const Line& line : lines) {
    // Cp makes each accented letter one byte; in UTF-8 it takes two, which would push the colons
    // out of line.
    screen.FastWrite(Cp(line.text), line.row, 1, ui.Attr(Colour::kText));
    if (line.count != nullptr) {
      screen.FastWrite(CategoryPercentage(*line.count, total), line.row, kValueCol,
                       ui.Attr(Colour::kEmphasis));
    }
  }
  screen.DrawFrame(Rect{1, 3, 63, 15}, kMenuFrame, kTableFrameAttr);
  Pager(report);
}

}  // namespace taviro
