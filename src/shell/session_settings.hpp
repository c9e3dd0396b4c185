// What the CHOICE and SAMPLE options of the command line (and the settings file) set, as
// if chosen in the menus: the automatic run's choices, the selection's criteria and filter,
// and the scales. Their values are read here from the tables the menus are made of (the
// series of the table choices, the measures of the catalogue, the criteria's bounds, the
// filter's, the scales').
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "histograms/scale_table.hpp"
#include "models/selection.hpp"
#include "models/student.hpp"
#include "shell/automatic_run.hpp"

namespace taviro {

struct App;

struct SessionSettings {
  AutomaticChoices automatic;  // --tables, --cards, --charts, --students
  // --sample, --sex, --born, --csp, --level, --filter; the chosen name once --student's
  // student is found on the disks.
  Selection selection;
  std::string student;  // --student as given (UTF-8); empty for none
  std::array<std::optional<Scale>, kMeasureCount + 1> scales{};  // --scale, by measure number
  bool given = false;                                            // one of them was given
};

// The series letters of the table choices, "T, A, B, C, D, E, F".
std::string TableSeriesLetters();
// The values a criterion's option takes, from its table: "de 1 à 9" (--born: in years of
// four digits); the filter's, "de 2 à 13".
std::string CriterionBounds(Range Selection::*range);
std::string FilterBounds();

// Each reads an option's value into the settings, or gives the French reason it cannot,
// with the values it takes ("série inconnue « X » (T, A, B, C, D, E, F ou all)").
// --tables=LIST: series letters, comma-separated, or all; replaces the series chosen.
std::optional<std::string> ReadTables(std::string_view value, AutomaticChoices& automatic);
// --cards: the student cards.
void ReadCards(AutomaticChoices& automatic);
// --charts=LIST: measures by name (T:vitesse) or number, or all; replaces those chosen.
std::optional<std::string> ReadCharts(std::string_view value, AutomaticChoices& automatic);
// --students=all|sample.
std::optional<std::string> ReadStudents(std::string_view value, AutomaticChoices& automatic);
// --sex=M|F.
std::optional<std::string> ReadSex(std::string_view value, Selection& selection);
// --born, --csp, --level: a value or an interval (N..N) of the criterion's bounds.
std::optional<std::string> ReadRange(std::string_view value, Range Selection::*range,
                                     Selection& selection);
// --filter=N.
std::optional<std::string> ReadFilter(std::string_view value, Selection& selection);
// --scale=MEASURE=LOW..HIGH or MEASURE=auto.
std::optional<std::string> ReadScale(std::string_view value, SessionSettings& settings);

// --student's student among those loaded: the settings then choose him (the individual
// switch on, his 30-byte name). The French reason, naming the option, when the name fits
// none (with the nearest names) or several.
std::optional<std::string> FindNamedStudent(const StudentData& data, SessionSettings& settings);

// Sets the App as the settings say, then looks the chosen individual up and builds the
// sample as leaving the criteria screen does.
void ApplySessionSettings(App& app, const SessionSettings& settings);

}  // namespace taviro
