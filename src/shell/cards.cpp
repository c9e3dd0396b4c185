#include "shell/cards.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "report/pager.hpp"
#include "shell/app.hpp"
#include "textui/format.hpp"

namespace taviro {

namespace {

// Labels in colour 1, values in colour 2, titles in colour 4.
struct Writer {
  Ui& ui;
  void Label(int row, int col, const char* utf8) const {
    ui.screen.FastWrite(Cp(utf8), row, col, ui.Attr(Colour::kText));
  }
  void Value(int row, int col, const std::string& cp850) const {
    ui.screen.FastWrite(cp850, row, col, ui.Attr(Colour::kEmphasis));
  }
  void Title(int row, int col, const char* utf8) const {
    ui.screen.FastWrite(Cp(utf8), row, col, ui.Attr(Colour::kTitle));
  }
};

std::string RangeText(const Range& range, int offset) {
  const std::string lo = std::to_string(range.lo + offset);
  if (range.lo == range.hi) return lo;
  return "de " + lo + Cp(" à ") + std::to_string(range.hi + offset);
}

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
  w.Label(7, 4, "Sexe :");
  w.Value(7, 11, SexLabel(sel.sex));
  w.Label(8, 4, "Année de naissance :");
  w.Value(8, 25, RangeText(sel.year, kBirthYearBase));
  w.Label(9, 4, "CSP  :");
  w.Value(9, 11, RangeText(sel.csp, 0));
  w.Label(10, 4, "Niveau scolaire :");
  w.Value(10, 22, RangeText(sel.level, 0));
  const std::string count_text =
      sel.sample_count == 1 ? Cp("1 élève dans l'échantillon. ")
                            : std::to_string(sel.sample_count) + Cp(" élèves dans l'échantillon. ");
  app.ui.screen.FastWrite(count_text, 12, 4, app.ui.Attr(Colour::kText));
  w.Label(14, 4, "Filtre d'avancement :");
  w.Value(14, 26, sel.filter == kNoFilter ? "aucun" : std::to_string(sel.filter));
  w.Title(17, 3, " Avancement de l'échantillon ");
  w.Label(19, 4, "Tests effectués :");
  w.Label(20, 4, "Nombre d'élèves :");
  int col = 22;
  int k = 1;
  for (const SessionTotal& total : sel.Totals(Series::kT)) {
    w.Value(19, col, PadLeft(std::to_string(k), 3));
    w.Value(20, col, PadLeft(std::to_string(total.count), 3));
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
  w.Label(10, 4, "Nom    :");
  w.Value(10, 13, Surname(s->name));
  w.Label(11, 4, "Prénom :");
  w.Value(11, 13, FirstName(s->name));
  w.Label(12, 4, "Sexe   :");
  w.Value(12, 13, Cp(s->sex == 'M' ? "masculin" : "féminin"));
  w.Label(13, 4, "Année de naissance :");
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
