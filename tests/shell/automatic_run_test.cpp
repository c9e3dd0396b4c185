#include "shell/automatic_run.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "loading/load_files.hpp"
#include "models/sample.hpp"
#include "platform/processes/file_printer.hpp"
#include "shell/app.hpp"
#include "shell/main_loop.hpp"
#include "support/child_process.hpp"
#include "support/stalled_fifo.hpp"
#include "support/student_fixture.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

// The number of the table choice of that name.
std::size_t Choice(std::string_view name) {
  return static_cast<std::size_t>(TableChoiceOfName(name));
}

using testing::MakeStudent;
using testing::TestApp;

// The pages of a printer stream, each as its 25 rows of 80 CP850 bytes. Checks the
// stream's frame on the way: the set-up string once at the start, the page eject before
// the first, third, fifth ... page, CR LF after every row and two more after each page.
std::vector<std::vector<std::string>> PrintedPages(const std::string& bytes,
                                                   const std::string& setup, char eject) {
  std::vector<std::vector<std::string>> pages;
  if (bytes.empty()) return pages;
  EXPECT_EQ(bytes.compare(0, setup.size(), setup), 0) << "the set-up string comes first";
  std::size_t pos = setup.size();
  while (pos < bytes.size()) {
    if (pages.size() % 2 == 0) {
      EXPECT_EQ(bytes[pos], eject) << "page eject before page " << pages.size() + 1;
      ++pos;
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
      rows.push_back(bytes.substr(pos, 80));
      EXPECT_EQ(bytes.compare(pos + 80, 2, "\r\n"), 0) << "page " << pages.size() + 1;
      pos += 82;
    }
    EXPECT_EQ(bytes.compare(pos, 4, "\r\n\r\n"), 0) << "page " << pages.size() + 1;
    pos += 4;
    pages.push_back(std::move(rows));
    if (::testing::Test::HasFailure()) break;
  }
  return pages;
}

struct AutomaticRunFixture : ::testing::Test {
  void AddStudents(std::initializer_list<const char*> surnames) {
    int offset = 0;
    for (const char* surname : surnames) {
      t.app.data.students.push_back(MakeStudent(surname, 2, 3, offset++));
    }
  }
  std::vector<std::vector<std::string>> Pages() const {
    return PrintedPages(t.printer.bytes,
                        "\x1b"
                        "CF",
                        12);
  }
  bool MainWindowShown() const { return t.app.ui.windows.IsShown(t.app.menus.main_window); }

  TestApp t;
};

TEST_F(AutomaticRunFixture, TableChoicesMarkedBesideTheSeriesMenu) {
  t.terminal.Type({key::kEnd, key::kEnter, key::kEsc});  // "Fiches"
  ChooseTables(t.app);
  const auto& reads = t.terminal.screens_at_read;
  ASSERT_EQ(reads.size(), 3u);
  // Rows 10 to 17, the card's the last.
  const Menu& menu = t.app.menus.series;
  const int last_row = menu.ItemRow(static_cast<int>(kTableChoiceCount));
  for (int row = menu.ItemRow(1); row <= last_row; ++row) {
    EXPECT_EQ(testing::TextAt(reads[0], row, 44, 3), "NON") << row;
    EXPECT_EQ(testing::AttrAt(reads[0], row, 44), t.Attr(Colour::kEmphasis));
    EXPECT_EQ(testing::TextAt(reads[2], row, 44, 3), row == last_row ? "OUI" : "NON") << row;
    EXPECT_EQ(t.TextAt(row, 44, 3), "   ") << "marks cleared on leaving";
    EXPECT_EQ(t.AttrAt(row, 44), t.Attr(Colour::kText));
  }
  EXPECT_TRUE(t.app.automatic.tables[Choice("fiches")]);
  EXPECT_FALSE(t.app.automatic.any_table) << "the card is not a table";
  // The items and help lines of the Résultats entries, but the card's own help line.
  EXPECT_EQ(testing::TextAt(reads[0], 10, 34, 7), "Série T");
  EXPECT_EQ(testing::TextAt(reads[0], 25, 1, 59),
            " Vitesse, compréhension, efficacité et efficacité pondérée.");
  EXPECT_EQ(testing::TextAt(reads[1], last_row, 34, 6), "Fiches");
  EXPECT_EQ(testing::TextAt(reads[1], 25, 1, 38), " Inscription et avancement de l'élève.");

  // The menu comes back on "Fiches"; Home then Down reaches "Série A".
  t.terminal.Type({key::kHome, key::kDown, key::kEnter, key::kEsc});
  ChooseTables(t.app);
  EXPECT_EQ(testing::TextAt(t.terminal.screens_at_read[3], last_row, 44, 3), "OUI");
  EXPECT_TRUE(t.app.automatic.tables[Choice("A")]);
  EXPECT_TRUE(t.app.automatic.any_table);
}

TEST(TableChoiceTest, EachChoiceHasANameOfItsOwn) {
  for (std::size_t i = 0; i < kTableChoiceCount; ++i) {
    const std::string name = TableChoiceName(kTableChoices[i]);
    EXPECT_EQ(Choice(name), i + 1) << name;
  }
  EXPECT_EQ(TableChoiceName(kTableChoices[Choice("T") - 1]), "T");
  EXPECT_EQ(Choice("FICHES"), Choice("fiches"));
  EXPECT_NE(Choice("fiches"), 0u);
  EXPECT_EQ(Choice("tous"), 0u);
}

TEST_F(AutomaticRunFixture, HistogramChoicesMarkedBesideTheMeasureMenu) {
  t.terminal.Type({key::kDown, key::kEnter, key::kEsc});  // "eff.pond."
  ChooseHistograms(t.app);
  const auto& reads = t.terminal.screens_at_read;
  ASSERT_EQ(reads.size(), 3u);
  // Rows 10 to 19 beside the ten measures.
  const Menu& menu = t.app.menus.measure;
  for (int row = menu.ItemRow(1); row <= menu.ItemRow(kMeasureCount); ++row) {
    EXPECT_EQ(testing::TextAt(reads[0], row, 58, 3), "NON") << row;
    EXPECT_EQ(testing::AttrAt(reads[0], row, 58), t.Attr(Colour::kEmphasis));
    EXPECT_EQ(testing::TextAt(reads[2], row, 58, 3), row == menu.ItemRow(2) ? "OUI" : "NON") << row;
    EXPECT_EQ(t.TextAt(row, 58, 3), "   ");
  }
  EXPECT_TRUE(t.app.automatic.histograms[2]);
  EXPECT_TRUE(t.app.automatic.any_histogram);

  t.terminal.Type({key::kEnter, key::kEsc});  // off again
  ChooseHistograms(t.app);
  EXPECT_FALSE(t.app.automatic.histograms[2]);
  EXPECT_FALSE(t.app.automatic.any_histogram);
}

TEST_F(AutomaticRunFixture, NonOrNoStudentChangesNothing) {
  AddStudents({"DUPONT"});
  t.app.automatic.tables[Choice("fiches")] = true;
  // Automatique > Exécution picked on the main menu, which stays open behind.
  t.terminal.Type({'a', 'e'});
  ASSERT_EQ(t.app.menus.main.Choose(t.app.ui).code, 7);
  const ScreenCells before = t.screen().cells();
  const int depth = t.app.menus.main.OpenDepth();

  t.terminal.Type({key::kRight, key::kEnter});  // Non
  AutomaticRun(t.app);
  EXPECT_TRUE(t.screen().cells() == before);
  EXPECT_EQ(t.app.menus.main.OpenDepth(), depth);
  EXPECT_EQ(t.app.menus.main.CurrentPosition(), 2);
  EXPECT_TRUE(t.printer.bytes.empty());

  t.app.data.students.clear();
  t.terminal.Type(key::kEnter);  // Oui, but nobody to process
  AutomaticRun(t.app);
  EXPECT_TRUE(t.screen().cells() == before);
  EXPECT_EQ(t.app.menus.main.OpenDepth(), depth);
  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_FALSE(t.app.automatic_run.running);

  // The confirmation window as it asked.
  const ScreenCells& asked = t.terminal.screens_at_read.at(2);
  EXPECT_EQ(testing::TextAt(asked, 12, 20, 38), "  Exécution du traitement automatique.");
  EXPECT_EQ(testing::TextAt(asked, 13, 20, 39), "       Confirmation :   Oui  Non       ");
  EXPECT_EQ(testing::AttrAt(asked, 13, 43), t.Attr(Colour::kChosenAnswer));
  EXPECT_EQ(testing::AttrAt(asked, 13, 48), t.Attr(Colour::kMessage));
  EXPECT_EQ(testing::TextAt(asked, 11, 18, 1), "┌");
  EXPECT_EQ(testing::TextAt(asked, 14, 61, 1), "┘");
}

TEST_F(AutomaticRunFixture, CardsOnlyKeepTheMainWindow) {
  AddStudents({"DUPONT", "MARTIN"});
  t.app.automatic.tables[Choice("fiches")] = true;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);

  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 2u) << "one card per student, no sample description";
  const char* names[] = {"DUPONT", "MARTIN"};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(pages[i][1][0]), 213) << "main window frame on row 2";
    bool named = false;
    for (const std::string& row : pages[i])
      named = named || row.find(names[i]) != std::string::npos;
    EXPECT_TRUE(named) << names[i];
    EXPECT_EQ(pages[i][0], std::string(80, ' ')) << "row 1 blank during the run";
  }
  EXPECT_TRUE(MainWindowShown());
  EXPECT_EQ(t.app.menus.main.OpenDepth(), 0) << "the main menu was erased";
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 1, 80, t.Attr(Colour::kMenu)));
  EXPECT_FALSE(t.app.automatic_run.running);
  EXPECT_EQ(t.terminal.reads, 1) << "only the confirmation waited for a key";
}

// The run shows a printed page at most every 30 ms, and its last page whatever the time:
// here no time passes, so the first page shows, the next ones not, the last one at the end.
TEST_F(AutomaticRunFixture, TheLastPageShowsWhateverTheCap) {
  AddStudents({"DUPONT", "MARTIN", "DURAND"});
  t.app.automatic.tables[Choice("fiches")] = true;
  std::vector<std::vector<std::string>> shown;
  t.terminal.on_present = [&](const ScreenCells& cells) {
    std::vector<std::string> rows;
    for (const auto& row : cells) {
      std::string text;
      for (const Cell& cell : row) text += static_cast<char>(cell.ch);
      rows.push_back(text);
    }
    shown.push_back(rows);
  };
  t.clock.elapsed_ms = 1000;  // any time but the clock's zero, which means "never shown"
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);
  t.terminal.on_present = nullptr;

  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  const auto shows = [&](const std::vector<std::string>& page) {
    return std::find(shown.begin(), shown.end(), page) != shown.end();
  };
  EXPECT_TRUE(shows(pages[0]));
  EXPECT_FALSE(shows(pages[1])) << "shown within 30 ms of the first";
  EXPECT_TRUE(shows(pages[2])) << "the last page";
  EXPECT_EQ(shown.back(), pages[2]) << "shown last";
}

TEST_F(AutomaticRunFixture, OnlyWeightedEfficiencyChartsTheOneMeasure) {
  AddStudents({"DUPONT", "MARTIN"});
  t.app.automatic.histograms[MeasureNumberOfName("T:eff.pond.")] = true;
  t.app.automatic.any_histogram = true;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);

  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  const char* names[] = {"DUPONT Jean", "MARTIN Jean"};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(pages[i][0].substr(1, 9), Cp(" série T "));
    EXPECT_EQ(pages[i][0].substr(12, 13), Cp("█ ") + names[i]);
    EXPECT_EQ(pages[i][1].substr(2, 35), Cp("efficacité pondérée / plans (1..2) "));
  }
  EXPECT_TRUE(MainWindowShown());
  EXPECT_EQ(t.app.ui.windows.ShownCount(), 1u);
}

TEST_F(AutomaticRunFixture, WithoutASampleEachStudentHasOnlyHisOwnColumnsAndBars) {
  AddStudents({"DUPONT", "MARTIN"});
  BuildSample(t.app.selection, t.app.data);
  // Totals of an earlier selection stay in memory, but a sample count of 0 means no sample.
  t.app.selection.sample_count = 0;
  t.app.automatic.tables[Choice("A")] = true;
  t.app.automatic.any_table = true;
  t.app.automatic.histograms[MeasureNumberOfName("A:vitesse")] = true;
  t.app.automatic.any_histogram = true;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);

  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 4u) << "no sample description; per student the A table and chart";
  const char* names[] = {"DUPONT Jean", "MARTIN Jean"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& table = pages[2 * i];
    const auto& chart = pages[2 * i + 1];
    EXPECT_EQ(table[0].substr(1, 9), Cp(" série A "));
    EXPECT_NE(table[4].substr(2, 37).find(names[i]), std::string::npos);
    EXPECT_EQ(table[4].substr(41, 37), std::string(37, ' ')) << "no sample caption";
    EXPECT_EQ(chart[1].substr(2, 22), "vitesse / plans (1..2)");
    EXPECT_EQ(chart[0].substr(12, 58), Cp("█ ") + names[i] + std::string(45, ' '))
        << "the legend names the student alone";
    for (int k = 0; k < 3; ++k) {
      const std::size_t col = 9 + 3 * static_cast<std::size_t>(k);
      EXPECT_EQ(chart[23].substr(col, 1), Cp("█")) << "position " << k + 1;
      EXPECT_EQ(chart[23].substr(col + 1, 1), " ") << "no sample bar, position " << k + 1;
    }
  }
}

TEST_F(AutomaticRunFixture, ChosenIndividualRestoredPerTheSwitch) {
  AddStudents({"DUPONT", "MARTIN", "PETIT"});
  t.app.automatic.tables[Choice("fiches")] = true;
  Selection& sel = t.app.selection;

  sel.individual_switch = true;
  sel.chosen_name = t.app.data.students[1].name;
  sel.chosen_individual = 1;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);
  EXPECT_EQ(sel.chosen_individual, std::optional<std::size_t>(1));

  sel.individual_switch = false;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);
  EXPECT_FALSE(sel.chosen_individual.has_value());
  EXPECT_EQ(Pages().size(), 6u);
}

TEST_F(AutomaticRunFixture, EachStudentsSeriesEMeansAreOverHisOwnTolerance) {
  // Series E scores 1, 11 and 3 in the first session; MARTIN works without tolerance.
  t.app.data.students.push_back(MakeStudent("DUPONT", 2, 3, 0));
  t.app.data.students.push_back(MakeStudent("MARTIN", 2, 3, 10));
  t.app.data.students.push_back(MakeStudent("PETIT", 2, 3, 2));
  t.app.data.students[1].spelling_tolerance = false;
  t.app.selection.sample_switch = true;
  BuildSample(t.app.selection, t.app.data);  // no chosen individual: E over all three
  const std::vector<SessionTotal> e_totals = t.app.selection.Totals(Series::kE);
  t.app.automatic.tables[Choice("E")] = true;
  t.app.automatic.any_table = true;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);

  const auto pages = Pages();  // the description, then one E page per student
  ASSERT_EQ(pages.size(), 4u);
  const char* means[] = {"  2", " 11", "  2"};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& page = pages[i + 1];
    EXPECT_EQ(page[0].substr(1, 9), Cp(" série E "));
    // The first session's mean score, centred in 12 columns from column 42.
    EXPECT_EQ(page[8].substr(41, 12), "    " + std::string(means[i]) + "     ") << i;
  }
  EXPECT_EQ(pages[2][0].substr(15, 16), Cp("Pas de tolérance"));
  EXPECT_EQ(t.app.selection.Totals(Series::kE).size(), e_totals.size());
  EXPECT_EQ(t.app.selection.Totals(Series::kE)[0].count, 3u) << "the sample's E totals come back";
}

TEST_F(AutomaticRunFixture, EscEndsTheRunEvenBehindAPrinterThatFails) {
  AddStudents({"DUPONT", "MARTIN", "PETIT"});
  BuildSample(t.app.selection, t.app.data);
  ASSERT_GT(t.app.selection.sample_count, 0u);
  t.app.automatic.tables[Choice("fiches")] = true;
  t.app.automatic.tables[Choice("T")] = true;
  t.app.automatic.any_table = true;
  t.app.selection.individual_switch = true;
  t.app.selection.chosen_name = t.app.data.students[2].name;
  // A printer that stays off line for far longer than the test would wait.
  t.printer.failures_left = 100000;
  t.terminal.Type(key::kEnter).TypeAhead(key::kEsc);
  AutomaticRun(t.app);

  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_TRUE(t.terminal.ScriptEmpty()) << "the Esc was read";
  EXPECT_LT(t.clock.elapsed_ms, 100000);
  // The state a complete run leaves.
  EXPECT_FALSE(t.app.automatic_run.running);
  EXPECT_FALSE(t.app.automatic_run.stop_requested);
  EXPECT_EQ(t.app.selection.chosen_individual, std::optional<std::size_t>(2));
  EXPECT_TRUE(MainWindowShown());
  EXPECT_EQ(t.app.ui.windows.ShownCount(), 1u);
  EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 1, 80, t.Attr(Colour::kMenu)));

  // The next run prints again.
  t.printer.failures_left = 0;
  t.app.automatic = {};
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);
  EXPECT_EQ(Pages().size(), 1u) << "the sample description";
}

TEST_F(AutomaticRunFixture, ControlBytesOfANameReachThePaperAsQuestionMarks) {
  // A surname with a terminal title sequence, BEL, NUL, SO, SI and DEL in it.
  const std::string surname(
      "A\x1b]2;x\x07"
      "B\0\x0e\x0f\x7f"
      "C",
      13);
  t.app.data.students.push_back(MakeStudent(surname, 2, 3));
  t.app.automatic.tables[Choice("fiches")] = true;
  t.terminal.Type(key::kEnter);
  AutomaticRun(t.app);

  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  bool named = false;
  for (const std::string& row : pages[0]) {
    named = named || row.find("A?]2;x?B????C") != std::string::npos;
    for (const char c : row) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 32 && byte != 127) << "byte " << int{byte} << " in: " << row;
    }
  }
  EXPECT_TRUE(named) << "the card names the student";
}

// LPT1 a FIFO whose reader has stopped reading: the run waits on the first page with
// the keyboard alive, and Esc ends it. In a child: a write that blocks fails the test.
TEST(AutomaticRunStalledPrinter, EscEndsTheRunWhileTheFifoTakesNothing) {
  testing::TempDir dir;
  testing::StalledFifo fifo(dir.File("LPT1"));
  EXPECT_EQ(testing::InChild([&] {
              FilePrinter lpt1(dir.File("LPT1"));
              TestApp t(true, &lpt1);
              for (const char* surname : {"DUPONT", "MARTIN", "PETIT"}) {
                t.app.data.students.push_back(MakeStudent(surname, 2, 3));
              }
              t.app.automatic.tables[Choice("fiches")] = true;
              t.terminal.Type(key::kEnter);
              t.clock.after_delay = [&](long now_ms) {
                if (now_ms == 3000) t.terminal.TypeAhead(key::kEsc);
              };
              AutomaticRun(t.app);
              EXPECT_TRUE(t.terminal.ScriptEmpty()) << "the Esc was read";
              EXPECT_LT(t.clock.elapsed_ms, 3000 + 1000 + 100) << "the run ended at the Esc";
              // The state a complete run leaves.
              EXPECT_FALSE(t.app.automatic_run.running);
              EXPECT_TRUE(t.app.ui.windows.IsShown(t.app.menus.main_window));
              EXPECT_TRUE(testing::AttrsAre(t.screen(), 1, 1, 80, t.Attr(Colour::kMenu)));
              return ::testing::Test::HasFailure() ? 1 : 0;
            }),
            0);
  EXPECT_EQ(fifo.Drain(), "") << "no page went out";
}

// Pages a report of n rows or positions takes, k to a page.
std::size_t PagesFor(std::size_t n, std::size_t k) {
  return (n + k - 1) / k;
}

TEST(AutomaticRunScenario, WholeRunOverTheDemoDiskPrintsEveryPageOnce) {
  TestApp t;
  App& app = t.app;
  app.paths.data_prefix = std::string(TAVIRO_DEMO_DIR) + "/disk1/";
  app.selection.sample_switch = true;
  app.selection.individual_switch = true;
  t.terminal.Type({' ', key::kEsc});  // one disk, then the end of the loading
  app.ui.frame = kMenuFrame;
  Dispatch(app, 1);
  const std::size_t students = app.data.count();
  ASSERT_GT(students, 2u) << "demo disk at " << app.paths.data_prefix;
  ASSERT_GT(app.selection.sample_count, 0u);
  app.selection.chosen_name = app.data.students[2].name;

  app.automatic.tables.fill(true);
  app.automatic.histograms.fill(true);
  app.automatic.any_table = app.automatic.any_histogram = true;
  app.ui.frame = kMenuFrame;
  t.terminal.Type(key::kEnter);
  AutomaticRun(app);
  EXPECT_TRUE(t.terminal.ScriptEmpty());

  // What each student should get: his card, the tables (15 rows a page, and the error
  // category page of series C) and the charts of every measure (23 positions a page),
  // each as long as the longer of his sessions and the sample's session totals.
  const Selection& sel = app.selection;
  std::size_t expected_tables = 0;
  std::size_t expected_charts = 0;
  std::size_t measures_per_series[kSeriesCount] = {};
  for (const MeasureEntry& measure : kMeasureCatalogue) ++measures_per_series[Slot(measure.series)];
  for (const Student& s : app.data.students) {
    for (const Series series : kAllSeries) {
      // Series E beside the students of his own spelling tolerance.
      const auto& totals = series == Series::kE
                               ? sel.totals_e_by_tolerance[s.spelling_tolerance ? 1 : 0]
                               : sel.Totals(series);
      const std::size_t n = std::max(s.Sessions(series), totals.size());
      expected_tables += PagesFor(n, 15);
      expected_charts += PagesFor(n, 23) * measures_per_series[Slot(series)];
    }
    if (s.results_c) ++expected_tables;
  }

  const std::string stream = t.printer.bytes;
  const auto pages = PrintedPages(stream,
                                  "\x1b"
                                  "CF",
                                  12);
  ASSERT_FALSE(::testing::Test::HasFailure());
  EXPECT_EQ(pages.size(), 1 + students + expected_tables + expected_charts);
  EXPECT_EQ(stream.find("\x1b"
                        "CF",
                        1),
            std::string::npos)
      << "set-up string once";

  std::size_t cards = 0;
  std::size_t charts = 0;
  for (const auto& page : pages) {
    if (page[7].find(Cp(" Fiche d'inscription")) != std::string::npos) ++cards;
    if (page[1].find(" / plans (") != std::string::npos) ++charts;
  }
  EXPECT_NE(pages.front()[4].find(Cp(" Echantillon étudié ")), std::string::npos);
  EXPECT_EQ(cards, students);
  EXPECT_EQ(charts, expected_charts);
  EXPECT_EQ(sel.chosen_individual, std::optional<std::size_t>(2));
  EXPECT_FALSE(app.automatic_run.running);
}

}  // namespace
}  // namespace taviro
