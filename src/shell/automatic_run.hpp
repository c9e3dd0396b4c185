// The automatic run, its choices and the two commands that set them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "models/catalogue.hpp"
#include "models/selection.hpp"
#include "models/student.hpp"
#include "textui/menu.hpp"

namespace taviro {

struct App;

// The run's table choices, in the series menu's order: the Résultats entries of the
// command table that show one student's report, each the table of a series or the
// student's card. The menu shows each entry's text and help line, or the choice's own.
struct TableChoice {
  int command;                   // the code of its entry in the command table
  std::optional<Series> series;  // the table it prints; none: the card
  std::string_view help = {};    // UTF-8, in place of the entry's help line
};
inline constexpr TableChoice kTableChoices[] = {
    {11, Series::kT}, {12, Series::kA},
    {13, Series::kB}, {14, Series::kC},
    {15, Series::kD}, {16, Series::kE},
    {17, Series::kF}, {18, std::nullopt, " Inscription et avancement de l'élève."},
};
inline constexpr std::size_t kTableChoiceCount = std::size(kTableChoices);

// The automatic run's choices: which reports it prints for every student; the histogram
// choices are the measures of the catalogue.
struct AutomaticChoices {
  std::array<bool, kTableChoiceCount + 1> tables{};  // table choice numbers from 1
  bool any_table = false;                            // a series' table chosen (not the card)
  std::array<bool, kMeasureCount + 1> histograms{};  // measure numbers from 1
  bool any_histogram = false;
  // Whom the run covers: every student loaded, or only the sample's (--students=sample).
  bool sample_students = false;
};

// A table choice's stable name (UTF-8): its series' letter, or the lower-case text of its
// entry ("fiches"). The number of the choice of that name, whatever its case, or 0.
std::string TableChoiceName(const TableChoice& choice);
int TableChoiceOfName(std::string_view name);

// The series menu: an item per table choice, its code the choice's number.
void BuildTableChoiceMenu(Menu& menu, const MenuColours& colours);

// The choice number of the series' table, or of the card (no series).
std::size_t TableChoiceOf(std::optional<Series> series);
// The any-table and any-histogram flags of the choices, as the choice commands set them.
void CountChoices(AutomaticChoices& automatic);
// Whether anything is chosen: a table, the card or a histogram.
bool AnyChoice(const AutomaticChoices& automatic);

void ChooseTables(App& app);
void ChooseHistograms(App& app);
// Automatique > Exécution: the confirmation, then the run.
void AutomaticRun(App& app);
// The run itself, with the students loaded: the sample description, then the chosen
// reports of each student the run covers, every page printed at once. The printer is told
// where each part begins (the description, each student).
void RunAutomatically(App& app);
// Whether the run covers the student: every one, or the sample's (InSample).
bool RunCovers(const AutomaticChoices& automatic, const Selection& selection,
               const Student& student);

// The tables and histograms chosen for the run of one series, for the current student.
void RunSeriesReports(App& app, Series series);

}  // namespace taviro
