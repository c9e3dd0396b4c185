/*
 * Lets the user choose reports, then prints them for one student after another in a single run.
 * ChooseTables and ChooseHistograms toggle the flags in app.automatic, and CountChoices refreshes
 * the two summary flags that RunStudents tests. RunAutomatically prints the sample description and
 * goes down through RunStudents and RunAllSeries to RunSeriesReports. A request to stop stays set
 * in app.automatic_run, so the callers find it again and return early. Choices are numbered from
 * 1, leaving slot 0 of the arrays unused.
 */
#include "shell/automatic_run.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "codepage/letter_case.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "histograms/series_charts.hpp"
#include "models/catalogue.hpp"
#include "models/criteria.hpp"
#include "models/sample.hpp"
#include "shell/app.hpp"
#include "shell/cards.hpp"
#include "shell/commands.hpp"
#include "shell/main_window.hpp"
#include "shell/report_parts.hpp"
#include "tables/tables.hpp"

namespace taviro {

namespace {

constexpr int kMenuLeft = 32;
constexpr int kMenuTop = 9;
constexpr int kHelpRow = 25;

// Marks the choices beside the menu, two columns right of its box on each item's row, lets
// the user toggle them with Enter until Esc, then clears the marks. Choices 1 to count.
template <std::size_t N>
void ChooseMarks(App& app, Menu& menu, std::array<bool, N>& choices, int count) {
  Ui& ui = app.ui;
  const int col = menu.LevelBox(0).right + 2;
  // Reads the flag at each call, so it must follow a change. OUI and NON are both three characters
  // wide: one covers the other, and the three blanks at the end cover either.
  auto mark = [&](int i) {
    ui.screen.FastWrite(choices[static_cast<std::size_t>(i)] ? "OUI" : "NON", menu.ItemRow(i), col,
                        ui.Attr(Colour::kEmphasis));
  };
  for (int i = 1; i <= count; ++i) mark(i);
  const HelpScope help(ui, MarkMenuHelp());
  for (;;) {
    const MenuResult choice = menu.Choose(ui);
    // Esc undoes nothing: Enter has already changed the caller's array.
    if (choice.key == key::kEsc) break;
    if (choice.key == key::kEnter && choice.code >= 1 && choice.code <= count) {
      bool& chosen = choices[static_cast<std::size_t>(choice.code)];
      chosen = !chosen;
      mark(choice.code);
    }
  }
  for (int i = 1; i <= count; ++i) {
    ui.screen.FastWrite("   ", menu.ItemRow(i), col, ui.Attr(Colour::kText));
  }
  menu.Erase(ui, false);
}

// One of a student's reports, named for the printer (a document's bookmarks).
void NameSection(App& app, const std::string& name) {
  app.printer_port.NameReport(PrinterPort::Naming::kSection, name);
}

// Outside a run the answer is false and no key is read; during one, keys typed ahead are consumed
// up to the first Esc.
bool StopRequested(App& app) {
  return app.automatic_run.StopRequested(app.ui);
}

// The tables and histograms of every series for the current student, on the whole
// screen. False when the run was asked to stop.
bool RunAllSeries(App& app) {
  for (const Series series : kAllSeries) {
    RunSeriesReports(app, series);
    // RunSeriesReports returns nothing, so a stop it met is picked up here.
    if (StopRequested(app)) return false;
  }
  return true;
}

// Every student the run covers, in load order, each as the chosen individual. False when
// stopped.
bool RunStudents(App& app) {
  for (std::size_t k = 0; k < app.data.students.size(); ++k) {
    const Student& student = app.data.students[k];
    if (!RunCovers(app.automatic, app.selection, student)) continue;
    BeginReportPart(app, {PartKind::kStudent, student.name});
    if (StopRequested(app)) return false;
    // Has to come before the reports: StudentCard is handed no student and asks app for the
    // current individual.
    MakeRunIndividual(app.selection, app.data, k);
    if (app.automatic.tables[TableChoiceOf(std::nullopt)]) {
      NameSection(app, "Fiche");
      StudentCard(app);
      if (StopRequested(app)) return false;
    }
    // any_table leaves the card out, so a run of cards alone skips this block and keeps the main
    // window up.
    if (app.automatic.any_table || app.automatic.any_histogram) {
      TakeOffMainWindow(app);
      app.ui.frame = kMenuFrame;
      // The answer is held until the main window is back, so that a stopped run restores it too.
      const bool go_on = RunAllSeries(app);
      ShowMainWindow(app);
      if (!go_on) return false;
    }
  }
  return true;
}

}  // namespace

std::string TableChoiceName(const TableChoice& choice) {
  if (choice.series) return std::string(1, SeriesLetter(*choice.series));
  return LowerAscii(SplitItemText(CommandOfCode(choice.command)->text).Plain());
}

int TableChoiceOfName(std::string_view name) {
  const std::string wanted = LowerAscii(name);
  for (std::size_t i = 0; i < kTableChoiceCount; ++i) {
    if (LowerAscii(TableChoiceName(kTableChoices[i])) == wanted) return static_cast<int>(i) + 1;
  }
  return 0;
}

void BuildTableChoiceMenu(Menu& menu, const MenuColours& colours) {
  std::vector<std::string> texts;
  std::vector<std::string_view> helps;
  for (const TableChoice& choice : kTableChoices) {
    const Command& command = *CommandOfCode(choice.command);
    texts.push_back(SplitItemText(command.text).Plain());
    helps.push_back(choice.help.empty() ? command.help : choice.help);
  }
  // The views borrow from texts, so they are taken once it has stopped growing: a push_back may
  // move the strings and leave earlier views dangling.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  menu = Menu({}, colours);
  BuildListMenu(menu, {kMenuLeft, kMenuTop, kHelpRow, views, 0, helps});
}

// Series::kT gives 1 and Series::kF gives 7; an empty optional matches the last entry, the card,
// and gives 8.
std::size_t TableChoiceOf(std::optional<Series> series) {
  for (std::size_t i = 0; i < kTableChoiceCount; ++i) {
    if (kTableChoices[i].series == series) return i + 1;
  }
  return 0;
}

// Has to follow a change to the arrays, since RunStudents goes by these flags. Slot 0 of the
// histograms is looked at too, so it must stay false.
void CountChoices(AutomaticChoices& automatic) {
  automatic.any_table = false;
  for (std::size_t i = 0; i < kTableChoiceCount; ++i) {
    if (kTableChoices[i].series && automatic.tables[i + 1]) automatic.any_table = true;
  }
  automatic.any_histogram = std::ranges::any_of(automatic.histograms, std::identity{});
}

bool AnyChoice(const AutomaticChoices& automatic) {
  return std::ranges::any_of(automatic.tables, std::identity{}) ||
         std::ranges::any_of(automatic.histograms, std::identity{});
}

void ChooseTables(App& app) {
  ChooseMarks(app, app.menus.series, app.automatic.tables, kTableChoiceCount);
  CountChoices(app.automatic);
}

void ChooseHistograms(App& app) {
  ChooseMarks(app, app.menus.measure, app.automatic.histograms, kMeasureCount);
  CountChoices(app.automatic);
}

void RunSeriesReports(App& app, Series series) {
  const AutomaticChoices& chosen = app.automatic;
  if (chosen.tables[TableChoiceOf(series)]) {
    NameSection(app, std::string("Tableau série ") + SeriesLetter(series));
    ShowTable(app, series);
    if (StopRequested(app)) return;
  }
  for (int number = 1; number <= kMeasureCount; ++number) {
    // The loop covers the whole catalogue; the series test leaves each histogram to the pass of
    // its own series.
    if (MeasureOf(number).series == series && chosen.histograms[static_cast<std::size_t>(number)]) {
      NameSection(app, std::string("Histogramme série ") + SeriesLetter(series) + " : " +
                           std::string(MeasureOf(number).title));
      ChartMeasure(app, number);
    }
  }
}

bool RunCovers(const AutomaticChoices& automatic, const Selection& selection,
               const Student& student) {
  return !automatic.sample_students || InSample(selection, student);
}

void AutomaticRun(App& app) {
  Ui& ui = app.ui;
  ui.frame = kMenuFrame;
  const bool confirmed = Ask(ui, {{18, 11, 61, 14},
                                  2,
                                  "  Exécution du traitement automatique.",
                                  "       Confirmation :   Oui  Non       "});
  if (!confirmed || app.data.count() == 0) return;
  RunAutomatically(app);
}

void RunAutomatically(App& app) {
  Ui& ui = app.ui;
  // Set before the first StopRequested, which answers false while it is unset.
  app.automatic_run.running = true;
  app.automatic_run.stop_requested = false;
  app.menus.main.Erase(ui, false);
  // Paired with EndRun below. MakeRunIndividual works on the selection in between, so a stop must
  // not return from here early.
  BeginRun(app.selection);
  BlankRow(ui, 1, Colour::kText);
  BlankRow(ui, 25, Colour::kText);

  app.printer_port.NameReport(PrinterPort::Naming::kReport, "TAVIRO : traitement automatique");
  BeginReportPart(app, {PartKind::kDescription, {}});
  SampleDescription(app);
  if (!StopRequested(app)) RunStudents(app);
  // A page printed less than 30 ms after the last one shown is only held, so the final page may
  // still be waiting.
  app.automatic_run.ShowLastPage(ui);

  // A run stopped with Esc ends the same way as a complete one.
  BlankRow(ui, 1, Colour::kMenu);
  // The fault text is not cleared with these flags, so the caller can still read it.
  app.automatic_run.running = false;
  app.automatic_run.stop_requested = false;
  EndRun(app.selection, app.data);
}

}  // namespace taviro
