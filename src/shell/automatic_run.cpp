#include "shell/automatic_run.hpp"

#include <string>

#include "app.hpp"
#include "histograms/series_charts.hpp"
#include "sample/sample.hpp"
#include "shell/cards.hpp"
#include "tables/tables.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"

namespace taviro {

namespace {

constexpr int kCardChoice = 8;

// Marks the choices beside the menu, lets the user toggle them with Enter until Esc,
// then clears the marks. Choices 1 to count; the choice at `ignored` (if any) does not
// count towards the any flag.
template <std::size_t N>
bool ChooseMarks(App& app, Menu& menu, std::array<bool, N>& choices, int count, int col,
                 int ignored) {
  Ui& ui = app.ui;
  auto mark = [&](int i) {
    ui.screen.FastWrite(choices[static_cast<std::size_t>(i)] ? "OUI" : "NON", 9 + i, col,
                        ui.Colour(2));
  };
  for (int i = 1; i <= count; ++i) mark(i);
  for (;;) {
    const MenuResult choice = menu.Choose(ui);
    if (choice.key == key::kEsc) break;
    if (choice.key == key::kEnter && choice.code >= 1 && choice.code <= count) {
      bool& chosen = choices[static_cast<std::size_t>(choice.code)];
      chosen = !chosen;
      mark(choice.code);
    }
  }
  bool any = false;
  for (int i = 1; i <= count; ++i) {
    ui.screen.FastWrite("   ", 9 + i, col, ui.Colour(1));
    if (i != ignored && choices[static_cast<std::size_t>(i)]) any = true;
  }
  menu.Erase(ui, false);
  return any;
}

bool ConfirmRun(App& app) {
  Ui& ui = app.ui;
  ui.frame = kMenuFrame;
  const WindowHandle window = OpenMessageWindow(ui, {18, 11, 61, 14});
  ui.screen.WindowWrite(Cp("  Exécution du traitement automatique."), 1, 2, ui.Colour(9));
  ui.screen.WindowWrite(Cp("       Confirmation :   Oui  Non       "), 2, 2, ui.Colour(9));
  const bool answer = OuiNonChoice(ui, 13, 43, 48);
  CloseWindow(ui, window);
  return answer;
}

using Report = void (*)(App&);

struct SeriesReports {
  int table_choice;
  Report table;
  int first_measure;
  int last_measure;
  Report charts;
};

// Per series, in the order of the run: its table and its histograms.
constexpr SeriesReports kSeriesReports[] = {
    {1, ShowTableT, 1, 2, ChartSeriesT},   {2, ShowTableA, 3, 4, ChartSeriesA},
    {3, ShowTableB, 5, 5, ChartSeriesB},   {4, ShowTableC, 6, 7, ChartSeriesC},
    {5, ShowTableD, 8, 8, ChartSeriesD},   {6, ShowTableE, 9, 9, ChartSeriesE},
    {7, ShowTableF, 10, 10, ChartSeriesF},
};

// The tables and histograms of the current student, on the whole screen. False when
// the run was asked to stop.
bool RunSeriesReports(App& app) {
  const AutomaticChoices& chosen = app.automatic;
  for (const SeriesReports& series : kSeriesReports) {
    if (chosen.tables[static_cast<std::size_t>(series.table_choice)]) {
      series.table(app);
      if (AutomaticStopRequested(app)) return false;
    }
    bool any_chart = false;
    for (int m = series.first_measure; m <= series.last_measure; ++m) {
      any_chart = any_chart || chosen.histograms[static_cast<std::size_t>(m)];
    }
    if (any_chart) {
      series.charts(app);
      if (AutomaticStopRequested(app)) return false;
    }
  }
  return true;
}

// Every student in load order, each as the chosen individual. False when stopped.
bool RunStudents(App& app) {
  Ui& ui = app.ui;
  const WindowHandle main_window = app.menus.main_window;
  Selection& selection = app.selection;
  for (std::size_t k = 0; k < app.data.students.size(); ++k) {
    selection.chosen_individual = k;
    // Series E beside the students of the same spelling tolerance, as when the student
    // is chosen by name.
    const bool tolerance = app.data.students[k].spelling_tolerance;
    selection.totals[Slot(Series::kE)] = selection.totals_e_by_tolerance[tolerance ? 1 : 0];
    if (app.automatic.tables[kCardChoice]) {
      StudentCard(app);
      if (AutomaticStopRequested(app)) return false;
    }
    if (app.automatic.any_table || app.automatic.any_histogram) {
      if (ui.windows.IsShown(main_window)) ui.windows.EraseTop(ui.screen);
      ui.frame = kMenuFrame;
      const bool go_on = RunSeriesReports(app);
      if (!ui.windows.Display(ui.screen, main_window)) FatalStop(ui, OutOfMemoryMessage());
      if (!go_on) return false;
    }
  }
  return true;
}

}  // namespace

void ChooseTables(App& app) {
  app.automatic.any_table =
      ChooseMarks(app, app.menus.series, app.automatic.tables, 8, 44, kCardChoice);
}

void ChooseHistograms(App& app) {
  app.automatic.any_histogram =
      ChooseMarks(app, app.menus.measure, app.automatic.histograms, 10, 58, 0);
}

bool AutomaticStopRequested(App& app) {
  PrinterState& printer = app.printer;
  if (!printer.automatic_mode) return false;
  while (!printer.stop_requested && app.ui.KeyPressed()) {
    if (app.ui.ReadKeyCode() == key::kEsc) printer.stop_requested = true;
  }
  return printer.stop_requested;
}

void AutomaticRun(App& app) {
  Ui& ui = app.ui;
  if (!ConfirmRun(app) || app.data.count() == 0) return;

  app.printer.automatic_mode = true;
  app.printer.stop_requested = false;
  app.menus.main.Erase(ui, false);
  app.selection.chosen_individual.reset();
  BlankRow(ui, 1, 1);
  BlankRow(ui, 25, 1);

  const std::vector<SessionTotal> totals_e = app.selection.Totals(Series::kE);
  SampleDescription(app);
  if (!AutomaticStopRequested(app)) RunStudents(app);
  app.selection.totals[Slot(Series::kE)] = totals_e;

  // A run stopped with Esc ends the same way as a complete one.
  BlankRow(ui, 1, 8);
  app.selection.chosen_individual.reset();
  app.printer.automatic_mode = false;
  app.printer.stop_requested = false;
  if (app.selection.individual_switch) FindIndividual(app.selection, app.data);
}

}  // namespace taviro
