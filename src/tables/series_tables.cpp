// The seven series tables: each declares its titles, values and masks; the table engine
// draws them.
#include "tables/tables.hpp"

#include "app.hpp"
#include "tables/error_categories.hpp"
#include "tables/table_engine.hpp"
#include "textui/cp850.hpp"

namespace taviro {

namespace {

double Real(unsigned value) {
  return static_cast<double>(value);
}

// Takes the chosen individual's sessions of the series as rows of stored values.
template <typename Session, typename Values>
void TakeSessions(SeriesTable& table, const std::vector<Session>& sessions, Values values) {
  for (const Session& session : sessions) table.individual_rows.push_back(values(session));
  table.individual_has_list = !sessions.empty();
}

// The chosen individual's spelling tolerance: it decides which students the E means cover.
void WriteTolerance(App& app) {
  const Student* individual = app.Individual();
  if (individual == nullptr) return;
  Ui& ui = app.ui;
  if (individual->spelling_tolerance) {
    ui.screen.FastWrite(Cp("Tolérance orthographique"), 1, 16, ui.Colour(1));
  } else {
    ui.screen.FastWrite(Cp("Pas de tolérance"), 1, 16, ui.Colour(1));
    ui.screen.FastWrite("orthographique", 2, 17, ui.Colour(1));
  }
}

}  // namespace

void ShowTableT(App& app) {
  SeriesTable table;
  table.series = Series::kT;
  table.plan_and_count = false;
  table.measures = {{"#####", "#####", 10}, {"###", "###"}, {"###", "###"}, {"###", "###"}};
  table.titles = {{
      {"vit", "compr", "eff ", "pond"},
      {"vit", "compr", "eff ", "pond"},
      {"vit", "compr", "eff ", "pond", "vit", "compr", "eff ", "pond"},
  }};
  if (const Student* individual = app.Individual()) {
    TakeSessions(table, individual->results_t, [](const SessionT& s) {
      return std::vector<double>{Real(s.speed), Real(s.comprehension), Real(s.efficiency),
                                 Real(s.weighted_efficiency)};
    });
  }
  ShowSeriesTable(app, table);
}

void ShowTableA(App& app) {
  SeriesTable table;
  table.series = Series::kA;
  table.measures = {{"##", "##.#"}, {"###", "###"}};
  table.titles = {{
      {"plan", "vitesse", "score", "nombre"},
      {"plan", "vitesse", "score"},
      {"plan", "vitesse", "score", "vitesse", "score", "nombre "},
  }};
  if (const Student* individual = app.Individual()) {
    TakeSessions(table, individual->results_a, [](const SessionA& s) {
      return std::vector<double>{Real(s.speed), Real(s.score)};
    });
  }
  ShowSeriesTable(app, table);
}

void ShowTableB(App& app) {
  SeriesTable table;
  table.series = Series::kB;
  table.measures = {{"#####", "#####", 10}};
  table.titles = {{
      {"plan", "vitesse", "nombre"},
      {"plan", "vitesse"},
      {"plan", "vitesse", "vitesse", " nombre"},
  }};
  if (const Student* individual = app.Individual()) {
    TakeSessions(table, individual->results_b,
                 [](const SessionB& s) { return std::vector<double>{Real(s.speed)}; });
  }
  ShowSeriesTable(app, table);
}

void ShowTableC(App& app) {
  SeriesTable table;
  table.series = Series::kC;
  table.measures = {{"##", "##.#"}, {"##", "##.#"}};
  table.titles = {{
      {"plan", "vitesse", "erreurs ", "nombre"},
      {"plan", "vitesse", "erreurs "},
      {"plan", "vitesse", "erreurs ", "vitesse", " erreurs", "nombre "},
  }};
  const Student* individual = app.Individual();
  const SeriesCBlock* block =
      individual != nullptr && individual->results_c ? &*individual->results_c : nullptr;
  if (block != nullptr) {
    TakeSessions(table, block->first_result, [](const SessionC& s) {
      return std::vector<double>{Real(s.speed), Real(s.errors)};
    });
    // The block itself makes the list count as not empty.
    table.individual_has_list = true;
  }
  ShowSeriesTable(app, table);
  if (block != nullptr) ShowErrorCategories(app, *individual, *block);
}

void ShowTableD(App& app) {
  SeriesTable table;
  table.series = Series::kD;
  table.measures = {{"###", "###"}};
  table.titles = {{
      {"plan", "pourcentage", "nombre"},
      {"plan", "pourcentage"},
      {"plan", "pourcentage", " pourcentage", " nombre"},
  }};
  if (const Student* individual = app.Individual()) {
    TakeSessions(table, individual->results_d,
                 [](const SessionD& s) { return std::vector<double>{Real(s.percentage)}; });
  }
  ShowSeriesTable(app, table);
}

void ShowTableE(App& app) {
  SeriesTable table;
  table.series = Series::kE;
  table.measures = {{"###", "###"}, {"###", "###"}};
  table.titles = {{
      {"plan", "score", "% auteur  ", "nombre"},
      {"plan", "score", "% auteur  "},
      {"plan", "score", "% auteur  ", "score", "% auteur  ", "nombre "},
  }};
  table.after_header = WriteTolerance;
  if (const Student* individual = app.Individual()) {
    TakeSessions(table, individual->results_e, [](const SessionE& s) {
      return std::vector<double>{Real(s.score), Real(s.author_percentage)};
    });
  }
  ShowSeriesTable(app, table);
}

void ShowTableF(App& app) {
  SeriesTable table;
  table.series = Series::kF;
  table.measures = {{"##", "##.#"}};
  table.titles = {{
      {"plan", "vitesse", "nombre"},
      {"plan", "vitesse"},
      {"plan", "vitesse", "vitesse", " nombre"},
  }};
  if (const Student* individual = app.Individual()) {
    TakeSessions(table, individual->results_f,
                 [](const SessionF& s) { return std::vector<double>{Real(s.speed)}; });
  }
  ShowSeriesTable(app, table);
}

}  // namespace taviro
