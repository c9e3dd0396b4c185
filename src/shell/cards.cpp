/*
 * Lays out two printed pages, the summary of the sample and the card of one student. Each function
 * returns before writing if it has nothing to describe; otherwise it places text at fixed rows and
 * columns through Writer and calls Pager last, once the page is complete. Labels are UTF-8
 * literals converted to code page 850 on the way to the screen.
 */
#include "shell/cards.hpp"

#include <string>
#include <string_view>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "models/criteria.hpp"
#include "report/pager.hpp"
#include "shell/app.hpp"
#include "textui/format.hpp"

namespace taviro {

namespace {

// Labels in the text colour, values emphasised, titles in the title colour.
struct Writer {
  Ui& ui;
  void Label(int row, int col, std::string_view utf8) const {
    ui.screen.FastWrite(Cp(utf8), row, col, ui.Attr(Colour::kText));
  }
  // Takes text already in code page 850, unlike Label and Title, so accented literals must go
  // through Cp first.
  void Value(int row, int col, const std::string& cp850) const {
    ui.screen.FastWrite(cp850, row, col, ui.Attr(Colour::kEmphasis));
  }
  void Title(int row, int col, const char* utf8) const {
    ui.screen.FastWrite(Cp(utf8), row, col, ui.Attr(Colour::kTitle));
  }
  // The label, then the value one blank after it; returns the value's column.
  int LabelAndValue(int row, std::string_view label, const std::string& cp850) const {
    Label(row, kLabelCol, label);
    // The width is measured after conversion, when an accented letter is one byte instead of two:
    // "Tests effectués :" counts 17, not 18, and its value starts at column 4 + 17 + 1 = 22.
    const int col = kLabelCol + static_cast<int>(Cp(label).size()) + 1;
    if (!cp850.empty()) Value(row, col, cp850);
    return col;
  }
  static constexpr int kLabelCol = 4;
};

// The sample description: the criteria the table describes one a row from row 7, the
// count one row below them, then the filter and the sample's progress; all of it inside
// the main window.
constexpr int kFirstCriterionRow = 7;
// Must apply the same test as the loop in SampleDescription, or the rows below would not fit the
// criteria written. Four described criteria would fill rows 7 to 10 and put the count on row 12;
// the assertion allows seven at most.
constexpr int DescribedCriteria() {
  int n = 0;
  for (const Criterion& criterion : kCriteria) n += criterion.description_label.empty() ? 0 : 1;
  return n;
}
constexpr int kCountRow = kFirstCriterionRow + DescribedCriteria() + 1;
static_assert(kCountRow + 8 <= 23, "the sample description leaves the main window");

// The plan is stored from 0 and shown from 1: plan 2 with half-plan 1 reads "3.1", or just "3"
// when the last series is 7.
std::string PlanText(const Student& s) {
  if (s.last_series == 0) return "0";
  if (s.last_series == 7) return std::to_string(s.plan + 1);
  return std::to_string(s.plan + 1) + "." + std::to_string(s.half_plan);
}

}  // namespace

void SampleDescription(App& app) {
  const Selection& sel = app.selection;
  if (sel.sample_count == 0) return;
  const Writer w{app.ui};
  w.Title(5, 3, " Echantillon étudié ");
  int row = kFirstCriterionRow;
  for (const Criterion& criterion : kCriteria) {
    if (criterion.description_label.empty()) continue;
    w.LabelAndValue(row++, criterion.description_label, DescribedValue(sel, criterion));
  }
  const std::string count_text =
      sel.sample_count == 1 ? Cp("1 élève dans l'échantillon. ")
                            : std::to_string(sel.sample_count) + Cp(" élèves dans l'échantillon. ");
  app.ui.screen.FastWrite(count_text, kCountRow, Writer::kLabelCol, app.ui.Attr(Colour::kText));
  w.LabelAndValue(kCountRow + 2, "Filtre d'avancement :",
                  sel.filter == kNoFilter ? "aucun" : std::to_string(sel.filter));
  w.Title(kCountRow + 5, 3, " Avancement de l'échantillon ");
  // The empty value writes nothing; only the column is wanted, for the first total.
  int col = w.LabelAndValue(kCountRow + 7, "Tests effectués :", "");
  w.Label(kCountRow + 8, Writer::kLabelCol, "Nombre d'élèves :");
  int k = 1;
  for (const SessionTotal& total : sel.Totals(Series::kT)) {
    w.Value(kCountRow + 7, col, PadLeft(std::to_string(k), 3));
    w.Value(kCountRow + 8, col, PadLeft(std::to_string(total.count), 3));
    // Three characters and a blank for each test, so the totals start at columns 22, 26, 30 and so
    // on, with each count under its test number.
    col += 4;
    ++k;
  }
  Pager(app);
}

void StudentCard(App& app) {
  const Student* s = app.Individual();
  if (s == nullptr) return;
  const Writer w{app.ui};
  w.Title(8, 3, " Fiche d'inscription et avancement de l'élève ");
  // Columns are set by hand here: this label fills 4 to 11 and its value starts at 13, so a longer
  // label means moving its value.
  w.Label(10, 4, "Nom    :");
  w.Value(10, 13, Surname(s->name));
  w.Label(11, 4, "Prénom :");
  w.Value(11, 13, FirstName(s->name));
  w.Label(12, 4, "Sexe   :");
  w.Value(12, 13, Cp(s->sex == 'M' ? "masculin" : "féminin"));
  w.Label(13, 4, "Année de naissance :");
  // The year is stored as an offset from kBirthYearBase.
  w.Value(13, 25, std::to_string(s->birth_year + kBirthYearBase));
  w.Label(14, 4, "Csp    :");
  w.Value(14, 13, std::to_string(s->csp));
  w.Label(15, 4, "Niveau scolaire :");
  w.Value(15, 22, std::to_string(s->school_level));
  w.Label(16, 4, "Plan.demi-plan  :");
  w.Value(16, 22, PlanText(*s));
  w.Label(17, 4, "Dernière série  :");
  const std::optional<char> last = LastSeriesLetter(*s);
  w.Value(17, 22, last ? std::string(1, *last) : std::string("aucune"));
  w.Label(18, 4, "Tolérance orthographique série E :");
  w.Value(18, 39, s->spelling_tolerance ? "OUI" : "NON");
  Pager(app);
}

}  // namespace taviro
