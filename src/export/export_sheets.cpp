#include "export/export_sheets.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "codepage/cp850.hpp"
#include "codepage/message_words.hpp"
#include "models/catalogue.hpp"
#include "models/criteria.hpp"
#include "models/sample.hpp"

namespace taviro {

namespace {

constexpr std::string_view kYes = "OUI";
constexpr std::string_view kNo = "NON";

std::string TimesOf(const SeriesEntry& entry) {
  return std::string(entry.limit == SessionLimit::kTests ? "Tests " : "Séances ") +
         SeriesLetter(entry.series);
}

// Surname and first name without their padding, in UTF-8.
void AddName(std::vector<SheetCell>& row, const Student& student) {
  row.push_back(SheetCell::Text(Utf8(Surname(student.name))));
  row.push_back(SheetCell::Text(Utf8(FirstName(student.name))));
}

// Session k (from 0) of a series whose sessions are half-plans: plan.half-plan, as the
// tables' "plan" column shows it (1.1, 1.2, 2.1, ...).
MaskedNumber PlanOfSession(std::size_t k) {
  const long long plan = static_cast<long long>(k / 2 + 1);
  const long long half = static_cast<long long>(k % 2 + 1);
  return {plan * 10 + half, 1};
}

// sample: who is in the sample, when the export is of one (InSample); each student's row
// then says whether he is.
SheetSource StudentsSheet(const StudentData& data, std::optional<Selection> sample) {
  SheetSource sheet{"Élèves", "eleves", {}, {}};
  sheet.header = {"Nom",           "Prénom",          "Sexe", "Année de naissance",
                  "CSP",           "Niveau scolaire", "Plan", "Demi-plan",
                  "Dernière série"};
  for (const SeriesEntry& entry : kSeriesCatalogue) sheet.header.push_back(TimesOf(entry));
  sheet.header.push_back("Tolérance orthographique série E");
  // Where each student was read from: two students of the same name are told apart.
  sheet.header.push_back("Disque");
  sheet.header.push_back("Fichier");
  if (sample) sheet.header.push_back("Échantillon");

  sheet.rows = [&data, sample](const RowSink& take) {
    std::vector<SheetCell> row;
    for (const Student& s : data.students) {
      row.clear();
      AddName(row, s);
      row.push_back(SheetCell::Text(Utf8(std::string(1, s.sex))));
      row.push_back(SheetCell::Whole(1900 + s.birth_year));
      row.push_back(SheetCell::Whole(s.csp));
      row.push_back(SheetCell::Whole(s.school_level));
      row.push_back(SheetCell::Whole(s.plan + 1));  // counted from 0, shown from 1
      row.push_back(SheetCell::Whole(s.half_plan));
      const std::optional<char> last = LastSeriesLetter(s);
      row.push_back(SheetCell::Text(last ? std::string(1, *last) : std::string("aucune")));
      for (const SeriesEntry& entry : kSeriesCatalogue) {
        row.push_back(SheetCell::Whole(static_cast<long long>(s.Sessions(entry.series))));
      }
      row.push_back(SheetCell::Text(std::string(s.spelling_tolerance ? kYes : kNo)));
      row.push_back(SheetCell::Text(s.source.disk));
      row.push_back(SheetCell::Text(s.source.file));
      if (sample) row.push_back(SheetCell::Text(std::string(InSample(*sample, s) ? kYes : kNo)));
      take(row);
    }
  };
  return sheet;
}

// One row per student and session: the session's fields as the chosen individual's
// column of the table shows them.
SheetSource SeriesSheet(const StudentData& data, const SeriesEntry& entry) {
  const std::string letter(1, SeriesLetter(entry.series));
  SheetSource sheet{letter, letter, {"Nom", "Prénom", "Séance"}, {}};
  const bool half_plans = entry.limit == SessionLimit::kHalfPlans;
  if (half_plans) sheet.header.push_back("Plan");
  for (const Field& field : entry.fields) sheet.header.emplace_back(field.name);

  sheet.rows = [&data, &entry, half_plans](const RowSink& take) {
    std::vector<SheetCell> row;
    for (const Student& s : data.students) {
      for (std::size_t k = 0; k < s.Sessions(entry.series); ++k) {
        row.clear();
        AddName(row, s);
        row.push_back(SheetCell::Whole(static_cast<long long>(k + 1)));
        if (half_plans) row.push_back(SheetCell::Number(PlanOfSession(k)));
        for (const Field& field : entry.fields) {
          row.push_back(SheetCell::Number(
              RoundForMask(field.value(s, k) * field.shown_factor, field.individual_mask)));
        }
        take(row);
      }
    }
  };
  return sheet;
}

// The students who have done series C: their total of errors, the count of each
// category and its share, rounded as the error page rounds it.
SheetSource ErrorsSheet(const StudentData& data) {
  SheetSource sheet{"Erreurs C", "erreurs-C", {"Nom", "Prénom", "Nombre total d'erreurs"}, {}};
  for (const ErrorCategory& category : kErrorCategories) sheet.header.emplace_back(category.name);
  for (const ErrorCategory& category : kErrorCategories) {
    sheet.header.push_back("% " + std::string(category.name));
  }
  sheet.rows = [&data](const RowSink& take) {
    std::vector<SheetCell> row;
    for (const Student& s : data.students) {
      if (!s.results_c) continue;
      const SeriesCBlock& block = *s.results_c;
      const unsigned long total = ErrorTotal(block);
      row.clear();
      AddName(row, s);
      row.push_back(SheetCell::Whole(static_cast<long long>(total)));
      for (const ErrorCategory& category : kErrorCategories) {
        row.push_back(SheetCell::Whole(block.*category.count));
      }
      for (const ErrorCategory& category : kErrorCategories) {
        row.push_back(
            SheetCell::Number(RoundForMask(ErrorShare(block.*category.count, total), "###")));
      }
      take(row);
    }
  };
  return sheet;
}

// The fields' names over all the series, each once, in the catalogue's order: the
// columns of the means.
std::vector<std::string_view> MeasureNames() {
  std::vector<std::string_view> names;
  for (const SeriesEntry& entry : kSeriesCatalogue) {
    for (const Field& field : entry.fields) {
      if (std::find(names.begin(), names.end(), field.name) == names.end()) {
        names.push_back(field.name);
      }
    }
  }
  return names;
}

// The columns of Moyennes: the series, the tolerance, the session, the plan, the count,
// then one a measure name.
constexpr std::size_t kSessionColumn = 2;
constexpr std::size_t kPlanColumn = 3;
constexpr std::size_t kFirstMeansColumn = 5;

std::size_t MeansColumn(const std::vector<std::string_view>& names, std::string_view name) {
  return kFirstMeansColumn +
         static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// One series' run of rows of Moyennes (series E: one for each tolerance).
struct MeansBlock {
  const SeriesEntry* entry;
  std::string_view tolerance;  // series E's, else empty
  std::size_t first_row;
  std::size_t rows;
};

// The series' means per session, as the sample's side of its table computes and rounds
// them; tolerance is the series E block's, empty for the other series.
MeansBlock AddMeans(Sheet& sheet, const std::vector<std::string_view>& names,
                    const SeriesEntry& entry, const std::vector<SessionTotal>& totals,
                    std::string_view tolerance) {
  const MeansBlock block{&entry, tolerance, sheet.rows.size(), totals.size()};
  for (std::size_t k = 0; k < totals.size(); ++k) {
    const SessionTotal& total = totals[k];
    std::vector<SheetCell> row(sheet.header.size());
    row[0] = SheetCell::Text(std::string(1, SeriesLetter(entry.series)));
    if (!tolerance.empty()) row[1] = SheetCell::Text(std::string(tolerance));
    row[kSessionColumn] = SheetCell::Whole(static_cast<long long>(k + 1));
    if (entry.limit == SessionLimit::kHalfPlans) {
      row[kPlanColumn] = SheetCell::Number(PlanOfSession(k));
    }
    row[4] = SheetCell::Whole(total.count);
    for (std::size_t m = 0; m < entry.fields.size() && m < total.sums.size(); ++m) {
      const Field& field = entry.fields[m];
      row[MeansColumn(names, field.name)] = SheetCell::Number(
          RoundForMask(total.sums[m] * field.shown_factor / total.count, field.sample_mask));
    }
    sheet.rows.push_back(std::move(row));
  }
  return block;
}

Sheet MeansSheet(const Selection& built, std::vector<MeansBlock>& blocks) {
  Sheet sheet{"Moyennes",
              "moyennes",
              {"Série", "Tolérance orthographique", "Séance", "Plan", "Nombre"},
              {}};
  const std::vector<std::string_view> names = MeasureNames();
  for (std::string_view name : names) sheet.header.emplace_back(name);

  for (const SeriesEntry& entry : kSeriesCatalogue) {
    if (!entry.split_by_tolerance) {
      blocks.push_back(AddMeans(sheet, names, entry, built.Totals(entry.series), ""));
      continue;
    }
    // Beside a chosen individual the tables mean only the students of his tolerance:
    // one block for each.
    blocks.push_back(AddMeans(sheet, names, entry, built.totals_e_by_tolerance[1], kYes));
    blocks.push_back(AddMeans(sheet, names, entry, built.totals_e_by_tolerance[0], kNo));
  }
  return sheet;
}

// The chart of one series: a line a measure (series E: a measure and a tolerance), over
// its block's rows of Moyennes, along the plans (series T, whose sessions are its tests:
// along the sessions). The lines share one axis: each reads as the table shows it.
SheetChart MeansChart(const SeriesEntry& entry, const std::vector<MeansBlock>& blocks,
                      const std::vector<std::string_view>& names, const Sheet& means) {
  const std::size_t category_column =
      entry.limit == SessionLimit::kHalfPlans ? kPlanColumn : kSessionColumn;
  SheetChart chart;
  chart.title = "Série " + std::string(1, SeriesLetter(entry.series)) + " : moyennes par séance";
  chart.category_title = means.header[category_column];
  for (const MeansBlock& block : blocks) {
    if (block.entry != &entry || block.rows == 0) continue;
    // The categories of the longest block: a shorter one's line stops earlier.
    if (block.rows > chart.categories.rows) {
      chart.categories = {category_column, block.first_row, block.rows};
    }
    for (const Field& field : entry.fields) {
      std::string name(field.name);
      if (!block.tolerance.empty()) name += " (tolérance " + std::string(block.tolerance) + ")";
      chart.lines.push_back(
          {std::move(name), {MeansColumn(names, field.name), block.first_row, block.rows}});
    }
  }
  return chart;
}

// A table whose rows are kept, handed on as they stand.
SheetSource KeptRows(Sheet sheet) {
  auto rows = std::make_shared<const std::vector<std::vector<SheetCell>>>(std::move(sheet.rows));
  return {std::move(sheet.name), std::move(sheet.file_suffix), std::move(sheet.header),
          [rows](const RowSink& take) {
            for (const std::vector<SheetCell>& row : *rows) take(row);
          }};
}

}  // namespace

Selection SampleOfEveryone() {
  Selection selection;
  selection.sample_switch = true;
  selection.sex = kAnySex;
  constexpr std::uint8_t kWidest = std::numeric_limits<std::uint8_t>::max();
  for (const Criterion& criterion : kCriteria) {
    if (criterion.kind == CriterionKind::kInterval)
      selection.*criterion.interval.range = {0, kWidest};
  }
  selection.filter = kNoFilter;
  return selection;
}

StreamedBook StreamExportBook(const StudentData& data, const Selection* sample) {
  // The sample as the tables show it: no chosen individual.
  Selection built = sample != nullptr ? *sample : SampleOfEveryone();
  built.chosen_individual.reset();
  BuildSample(built, data);
  // Élèves asks only the criteria, the filter and the count: not the names the built
  // sample holds, one a student, which would stay for the whole writing.
  std::optional<Selection> membership;
  if (sample != nullptr) {
    membership = *sample;
    membership->chosen_individual.reset();
    membership->sample_count = built.sample_count;
  }
  StreamedBook book;
  book.sample_count = built.sample_count;
  std::vector<SheetSource>& sheets = book.sheets;
  sheets.push_back(StudentsSheet(data, std::move(membership)));
  for (const SeriesEntry& entry : kSeriesCatalogue) sheets.push_back(SeriesSheet(data, entry));
  sheets.push_back(ErrorsSheet(data));
  // The means are a few rows a session, worked out now and kept: the charts draw them.
  std::vector<MeansBlock> blocks;
  const Sheet means = MeansSheet(built, blocks);

  book.charts_sheet = "Graphiques";
  book.charted = means.name;
  book.charts_heading =
      std::string(sample != nullptr ? "Moyennes de l'échantillon" : "Moyennes de tous les élèves") +
      " par séance, d'après la feuille " + Quoted(means.name);
  const std::vector<std::string_view> names = MeasureNames();
  for (const SeriesEntry& entry : kSeriesCatalogue) {
    book.charts.push_back(MeansChart(entry, blocks, names, means));
  }
  sheets.push_back(KeptRows(means));
  return book;
}

ExportBook BuildExportBook(const StudentData& data, const Selection* sample) {
  const StreamedBook streamed = StreamExportBook(data, sample);
  ExportBook book{{},
                  streamed.charts_sheet,
                  streamed.charted,
                  streamed.charts_heading,
                  streamed.charts,
                  streamed.sample_count};
  for (const SheetSource& source : streamed.sheets) {
    Sheet& sheet =
        book.sheets.emplace_back(Sheet{source.name, source.file_suffix, source.header, {}});
    source.rows([&](const std::vector<SheetCell>& row) { sheet.rows.push_back(row); });
  }
  return book;
}

std::vector<Sheet> BuildExportSheets(const StudentData& data, const Selection* sample) {
  return BuildExportBook(data, sample).sheets;
}

}  // namespace taviro
