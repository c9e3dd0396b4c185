// The seven series tables: each declares its titles; its values and masks come from the
// catalogue, and the table engine draws them.
#include "dialogs/colours.hpp"
#include "tables/tables.hpp"

#include "codepage/cp850.hpp"
#include "models/catalogue.hpp"
#include "report/report_context.hpp"
#include "tables/error_categories.hpp"
#include "tables/table_engine.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// The series' measures and the chosen individual's sessions, from the catalogue.
SeriesTable TableOf(const ReportContext& report, Series series) {
  SeriesTable table;
  table.series = series;
  const SeriesEntry& entry = SeriesOf(series);
  // The measures are pushed in the order of entry.fields, and so are the values of each row below.
  // The engine pairs them by index alone, so both loops must walk the same list.
  for (const Field& field : entry.fields) {
    table.measures.push_back({field.individual_mask, field.sample_mask, field.shown_factor});
  }
  // With no chosen individual the rows stay empty and individual_has_list stays false, which
  // leaves the engine only the sample layout or nothing.
  if (const Student* individual = report.Individual()) {
    for (std::size_t k = 0; k < individual->Sessions(series); ++k) {
      std::vector<double>& row = table.individual_rows.emplace_back();
      // Values go in as stored; the engine multiplies them by the measure's scale when it writes
      // the cell.
      for (const Field& field : entry.fields) row.push_back(field.value(*individual, k));
    }
    // Kept apart from the number of rows: the flag decides the layout, while the rows feed the
    // loop.
    table.individual_has_list = HasList(*individual, series);
  }
  return table;
}

// The chosen individual's spelling tolerance: it decides which students the E means cover.
void WriteTolerance(const ReportContext& report) {
  const Student* individual = report.Individual();
  if (individual == nullptr) return;
  Ui& ui = report.ui;
  if (individual->spelling_tolerance) {
    ui.screen.FastWrite(Cp("Tolérance orthographique"), 1, 16, ui.Attr(Colour::kText));
  } else {
    // The longer wording is split over rows 1 and 2, both above the frames, which start at row 4.
    ui.screen.FastWrite(Cp("Pas de tolérance"), 1, 16, ui.Attr(Colour::kText));
    ui.screen.FastWrite("orthographique", 2, 17, ui.Attr(Colour::kText));
  }
}

}  // namespace

void ShowTableT(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kT);
  // Must agree with the titles: without this the engine would write a plan and a count cell for
  // which series T has no title.
  table.plan_and_count = false;
  // The three lists follow the TableMode values: sample only, individual only, side by side. The
  // trailing blank in "eff " counts when the title is centred: in 9 columns it gets 2 blanks
  // before it, where "eff" would get 3.
  table.titles = {{
      {"vit", "compr", "eff ", "pond"},
      {"vit", "compr", "eff ", "pond"},
      {"vit", "compr", "eff ", "pond", "vit", "compr", "eff ", "pond"},
  }};
  ShowSeriesTable(report, table);
}

void ShowTableA(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kA);
  // The number of titles sets the column width, so each list needs one title per cell: plan, two
  // measures and the count for the sample alone, no count for the individual alone, and six for
  // both halves.
  table.titles = {{
      {"plan", "vitesse", "score", "nombre"},
      {"plan", "vitesse", "score"},
      {"plan", "vitesse", "score", "vitesse", "score", "nombre "},
  }};
  ShowSeriesTable(report, table);
}

void ShowTableB(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kB);
  // Side by side, the first half of the list belongs to the left frame and the rest to the right:
  // plan and vitesse, then vitesse and nombre.
  table.titles = {{
      {"plan", "vitesse", "nombre"},
      {"plan", "vitesse"},
      {"plan", "vitesse", "vitesse", " nombre"},
  }};
  ShowSeriesTable(report, table);
}

void ShowTableC(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kC);
  table.titles = {{
      {"plan", "vitesse", "erreurs ", "nombre"},
      {"plan", "vitesse", "erreurs "},
      {"plan", "vitesse", "erreurs ", "vitesse", " erreurs", "nombre "},
  }};
  ShowSeriesTable(report, table);
  const Student* individual = report.Individual();
  // The category page depends only on the individual's series C block, so it follows even when the
  // table had nothing to show.
  if (individual != nullptr && individual->results_c) {
    ShowErrorCategories(report, *individual, *individual->results_c);
  }
}

void ShowTableD(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kD);
  table.titles = {{
      {"plan", "pourcentage", "nombre"},
      {"plan", "pourcentage"},
      {"plan", "pourcentage", " pourcentage", " nombre"},
  }};
  ShowSeriesTable(report, table);
}

void ShowTableE(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kE);
  table.titles = {{
      {"plan", "score", "% auteur  ", "nombre"},
      {"plan", "score", "% auteur  "},
      {"plan", "score", "% auteur  ", "score", "% auteur  ", "nombre "},
  }};
  // The engine calls this after each header, because every new page starts from a cleared screen
  // and would lose the lines.
  table.after_header = WriteTolerance;
  ShowSeriesTable(report, table);
}

void ShowTableF(const ReportContext& report) {
  SeriesTable table = TableOf(report, Series::kF);
  table.titles = {{
      {"plan", "vitesse", "nombre"},
      {"plan", "vitesse"},
      {"plan", "vitesse", "vitesse", " nombre"},
  }};
  ShowSeriesTable(report, table);
}

void ShowTable(const ReportContext& report, Series series) {
  // There is no default case: a value outside the list draws nothing, and a new series needs its
  // own case here.
  switch (series) {
    case Series::kT:
      return ShowTableT(report);
    case Series::kA:
      return ShowTableA(report);
    case Series::kB:
      return ShowTableB(report);
    case Series::kC:
      return ShowTableC(report);
    case Series::kD:
      return ShowTableD(report);
    case Series::kE:
      return ShowTableE(report);
    case Series::kF:
      return ShowTableF(report);
  }
}

}  // namespace taviro
