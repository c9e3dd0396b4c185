/*
 * Turns option values into session settings and later puts them into the App. Each reader that can
 * refuse a value checks all of it before writing, so a refusal leaves the settings as they were;
 * it returns the French message, or nullopt on success. The small parsers Items, Whole and Bounds
 * feed the readers. FindNamedStudent needs the disks loaded, and ApplySessionSettings must follow
 * it and the loading, because it copies the chosen name and rebuilds the selection from the App's
 * data.
 */
#include "shell/session_settings.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "codepage/letter_case.hpp"
#include "codepage/message_words.hpp"
#include "models/catalogue.hpp"
#include "models/criteria.hpp"
#include "models/name_search.hpp"
#include "models/sample.hpp"
#include "shell/app.hpp"

namespace taviro {

namespace {

// The items of a comma-separated list; none for a list with an empty item.
std::optional<std::vector<std::string_view>> Items(std::string_view list) {
  std::vector<std::string_view> items;
  for (;;) {
    const std::size_t comma = list.find(',');
    items.push_back(list.substr(0, comma));
    // The check comes before the end test, so "A,", ",A" and an empty list are all refused: "A,"
    // gives "A", then an empty last item.
    if (items.back().empty()) return std::nullopt;
    if (comma == std::string_view::npos) return items;
    list.remove_prefix(comma + 1);
  }
}

// A whole number written with digits only.
std::optional<long> Whole(std::string_view text) {
  long value = 0;
  // Nine digits at most, so the value fits even a 32-bit long and the parse cannot overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" is caught by the end test. It
  // also accepts a minus sign, hence the separate test that refuses "-5".
  if (error != std::errc{} || end != text.data() + text.size() || text[0] == '-') {
    return std::nullopt;
  }
  return value;
}

// "A..B", or "A" alone (both bounds the same).
std::optional<std::pair<long, long>> Bounds(std::string_view text) {
  const std::size_t dots = text.find("..");
  const auto lower = Whole(text.substr(0, dots));
  // Without dots the lower text is the whole input and serves for both bounds: "4" gives 4 and 4.
  // An open interval such as "3.." or "..7" leaves an empty side, which Whole refuses. The order
  // of the bounds is left to the callers.
  const auto upper = dots == std::string_view::npos ? lower : Whole(text.substr(dots + 2));
  if (!lower || !upper) return std::nullopt;
  return std::pair{*lower, *upper};
}

std::string MeasureNames() {
  std::string names;
  for (const MeasureEntry& measure : kMeasureCatalogue) names += MeasureName(measure) + ", ";
  return names + "ou leur numéro de 1 à " + std::to_string(kMeasureCount);
}

// The measure an item names, by name or number; 0 for none.
int MeasureOfItem(std::string_view item) {
  // An item made of digits is settled here: a number outside 1 to kMeasureCount gives 0 and is not
  // tried as a name.
  if (const auto number = Whole(item)) {
    return *number >= 1 && *number <= kMeasureCount ? static_cast<int>(*number) : 0;
  }
  return MeasureNumberOfName(LowerAscii(item));
}

// Goes through long so that the text has no decimals; std::to_string on a double would add six.
std::string WholeText(double value) {
  return std::to_string(static_cast<long>(value));
}

}  // namespace

std::string TableSeriesLetters() {
  std::string letters;
  for (const TableChoice& choice : kTableChoices) {
    // A choice without a series is the student cards, which have an option of their own.
    if (!choice.series) continue;
    if (!letters.empty()) letters += ", ";
    letters += SeriesLetter(*choice.series);
  }
  return letters;
}

std::string CriterionBounds(Range Selection::*range) {
  // Dereferenced without a test: the range must be one that the criterion table describes.
  const IntervalCriterion& criterion = *IntervalCriterionOf(range);
  return "de " + std::to_string(criterion.lowest) + " à " + std::to_string(criterion.highest);
}

std::string FilterBounds() {
  return "de " + std::to_string(kLowestFilter) + " à " + std::to_string(kHighestFilter);
}

std::optional<std::string> ReadTables(std::string_view value, AutomaticChoices& automatic) {
  // Indexed by choice number, which starts at 1, while kTableChoices starts at 0; slot 0 stays
  // unused.
  std::array<bool, kTableChoiceCount + 1> chosen{};
  const auto items = Items(value);
  if (!items) return "liste de séries incomplète (" + TableSeriesLetters() + " ou all)";
  for (const std::string_view item : *items) {
    if (SameAsciiLetters(item, "all")) {
      // "all" marks the choices that have a series and goes on, so an unknown item after it is
      // still refused.
      for (std::size_t i = 0; i < kTableChoiceCount; ++i)
        chosen[i + 1] = kTableChoices[i].series.has_value();
      continue;
    }
    const int choice = TableChoiceOfName(item);
    if (choice == 0 || !kTableChoices[static_cast<std::size_t>(choice - 1)].series) {
      return "série inconnue " + Quoted(item) + " (" + TableSeriesLetters() + " ou all)";
    }
    chosen[static_cast<std::size_t>(choice)] = true;
  }
  // The card is a choice of its own (--cards).
  for (std::size_t i = 0; i < kTableChoiceCount; ++i) {
    // Copies the false entries too, which is how a new list replaces the old one: "A" after "T,B"
    // leaves A alone. The entry without a series is skipped, so the result does not depend on
    // whether --cards came before or after.
    if (kTableChoices[i].series) automatic.tables[i + 1] = chosen[i + 1];
  }
  return std::nullopt;
}

void ReadCards(AutomaticChoices& automatic) {
  // The choice without a series is the card. Only this entry is set, and the chosen series stay as
  // they are.
  automatic.tables[TableChoiceOf(std::nullopt)] = true;
}

std::optional<std::string> ReadCharts(std::string_view value, AutomaticChoices& automatic) {
  std::array<bool, kMeasureCount + 1> chosen{};
  const auto items = Items(value);
  if (!items) return "liste de mesures incomplète (" + MeasureNames() + ", ou all)";
  for (const std::string_view item : *items) {
    if (SameAsciiLetters(item, "all")) {
      chosen.fill(true);
      continue;
    }
    const int measure = MeasureOfItem(item);
    if (measure == 0)
      return "mesure inconnue " + Quoted(item) + " (" + MeasureNames() + ", ou all)";
    chosen[static_cast<std::size_t>(measure)] = true;
  }
  // Slot 0 is no measure, but the fill for "all" sets it as well; it is cleared before the array
  // is stored.
  chosen[0] = false;
  automatic.histograms = chosen;
  return std::nullopt;
}

std::optional<std::string> ReadStudents(std::string_view value, AutomaticChoices& automatic) {
  // Compared exactly, so "ALL" is refused here although the table and chart lists accept it.
  if (value == "all" || value == "sample") {
    automatic.sample_students = value == "sample";
    return std::nullopt;
  }
  return "valeur inconnue " + Quoted(value) +
         " (all : tous les élèves, sample : ceux de "
         "l'échantillon)";
}

std::optional<std::string> ReadSex(std::string_view value, Selection& selection) {
  const std::string upper = UpperAscii(value);
  std::string letters;
  for (const SexChoice& choice : kSexChoices) {
    // The "any sex" entry is neither accepted as a value nor listed in the message.
    if (choice.sex == kAnySex) continue;
    if (upper == std::string(1, choice.sex)) {
      selection.sex = choice.sex;
      return std::nullopt;
    }
    letters += (letters.empty() ? "" : " ou ") + std::string(1, choice.sex);
  }
  return "valeur inconnue " + Quoted(value) + " (" + letters + ")";
}

std::optional<std::string> ReadRange(std::string_view value, Range Selection::*range,
                                     Selection& selection) {
  const IntervalCriterion& criterion = *IntervalCriterionOf(range);
  // A criterion with a non-zero offset is entered as years, which changes only the wording of the
  // messages here; SetRange receives the numbers as typed.
  const bool years = criterion.offset != 0;
  const std::string bounds =
      CriterionBounds(range) +
      (years ? ", ANNÉE ou ANNÉE..ANNÉE, l'année en quatre chiffres" : ", N ou N..N");
  const auto read = Bounds(value);
  if (!read) return "valeur illisible " + Quoted(value) + " (" + bounds + ")";
  if (read->first > read->second) {
    return Quoted(value) + " : la borne inférieure dépasse la supérieure (" + bounds + ")";
  }
  // SetRange has the last word on the criterion's limits. The reversed interval is caught before
  // it so as to get a message of its own.
  if (!SetRange(selection, criterion, read->first, read->second)) {
    return Quoted(value) + " hors des bornes (" + bounds + ")";
  }
  return std::nullopt;
}

std::optional<std::string> ReadFilter(std::string_view value, Selection& selection) {
  const auto filter = Whole(value);
  if (!filter || *filter < kLowestFilter || *filter > kHighestFilter) {
    return "valeur inconnue " + Quoted(value) + " (un nombre de tests T " + FilterBounds() + ")";
  }
  selection.filter = static_cast<int>(*filter);
  return std::nullopt;
}

std::optional<std::string> ReadScale(std::string_view value, SessionSettings& settings) {
  const std::string form = "MESURE=BAS..HAUT, de 0 à " + WholeText(kHighestUpper) +
                           " avec BAS < HAUT, ou MESURE=auto ; MESURE : " + MeasureNames();
  const std::size_t equals = value.find('=');
  if (equals == std::string_view::npos)
    return "échelle illisible " + Quoted(value) + " (" + form + ")";
  const std::string_view name = value.substr(0, equals);
  const std::string_view bounds = value.substr(equals + 1);
  const int measure = MeasureOfItem(name);
  if (measure == 0) return "mesure inconnue " + Quoted(name) + " (" + form + ")";
  Scale scale;
  if (SameAsciiLetters(bounds, "auto")) {
    // The automatic scale still carries bounds, from 0 to the measure's default upper one, next to
    // the flag that marks it automatic.
    scale = {0, MeasureOf(measure).default_upper, true};
  } else {
    const auto read = Bounds(bounds);
    // Bounds accepts a single number as both bounds, but a scale needs two, so "5" is reported as
    // unreadable rather than as out of bounds.
    if (!read || bounds.find("..") == std::string_view::npos) {
      return "échelle illisible " + Quoted(value) + " (" + form + ")";
    }
    const auto [lower, upper] = *read;
    // The bounds are whole numbers, so the last test asks for at least one unit between them: 3..4
    // passes, 3..3 and 4..3 do not. No test for negatives is needed, since Whole refuses them.
    if (static_cast<double>(lower) > kHighestLower || static_cast<double>(upper) > kHighestUpper ||
        upper < lower + 1) {
      return Quoted(value) + " hors des bornes (" + form + ")";
    }
    scale = {static_cast<double>(lower), static_cast<double>(upper), false};
  }
  settings.scales[static_cast<std::size_t>(measure)] = scale;
  return std::nullopt;
}

std::optional<std::string> FindNamedStudent(const StudentData& data, SessionSettings& settings) {
  // The option is UTF-8 while the loaded names are in the program's code page, so it is converted
  // for the search and the names are converted back for the messages.
  const NameSearch search = SearchStudent(data, Cp(settings.student));
  auto names = [&data](const std::vector<std::size_t>& students) {
    std::string list;
    for (const std::size_t k : students) {
      list += (list.empty() ? "" : ", ") + Utf8(DisplayName(data.students[k].name));
    }
    return list;
  };
  const std::string option = Quoted("--student") + " : ";
  // Only a single match changes the settings. The name is stored as the data holds it, not as
  // typed, so that the individual can be looked up from it later.
  if (search.named.size() == 1) {
    settings.selection.individual_switch = true;
    settings.selection.chosen_name = data.students[search.named[0]].name;
    return std::nullopt;
  }
  if (search.named.size() > 1) {
    return option + Quoted(settings.student) + " désigne plusieurs élèves (" + names(search.named) +
           ") : donnez le nom tel que la liste l'écrit";
  }
  // With no match and no near name either, the message says that the disks hold no student.
  if (search.nearest.empty())
    return option + "aucun élève " + Quoted(settings.student) + " : les disques n'en ont aucun";
  return option + "aucun élève " + Quoted(settings.student) +
         " (les plus proches : " + names(search.nearest) + ")";
}

void ApplySessionSettings(App& app, const SessionSettings& settings) {
  app.automatic = settings.automatic;
  // The choices were set entry by entry by the readers, so their count is brought up to date after
  // the copy.
  CountChoices(app.automatic);
  // The criteria and the chosen name as given; the sample and the individual are built
  // from them below, as leaving the criteria screen builds them.
  app.selection = settings.selection;
  for (int m = 1; m <= kMeasureCount; ++m) {
    // A measure without a --scale option keeps the scale the App already has.
    if (const auto& scale = settings.scales[static_cast<std::size_t>(m)]) app.scales[m] = *scale;
  }
  // Comes last because it works from both the selection copied above and the App's students.
  Reselect(app.selection, app.data);
}

}  // namespace taviro
