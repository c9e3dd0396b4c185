// The " Fichiers " command on the scripted terminal, with disks written by the disk
// writer into the App's data directory.
#include "loading/load_files.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "codepage/cp850.hpp"
#include "disk_writer.hpp"
#include "shell/main_loop.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

using testing::Bytes;

constexpr KeyCode kSpace = ' ';

disk::StudentFile DiskStudent(int number, const std::string& surname,
                              const std::string& first_name = "Paul") {
  disk::StudentFile s;
  s.number = number;
  s.surname = Cp(surname);
  s.first_name = Cp(first_name);
  s.sex = number % 2 ? 'M' : 'F';
  s.birth_year = 70 + number % 10;
  s.csp = 1 + number % 9;
  s.school_level = 1 + number % 5;
  s.plan = 0;
  s.half_plan = 1;
  s.last_series = 1;  // one T test and one A session
  s.t = {{80, 20, 60, 120}};
  s.a = {{5, 50}};
  return s;
}

// Students numbered first..last, named "Sn".
disk::Disk NumberedDisk(int first, int last, std::optional<int> roster = std::nullopt) {
  disk::Disk d;
  d.roster_count = roster;
  for (int n = first; n <= last; ++n) d.students.push_back(DiskStudent(n, "S" + std::to_string(n)));
  return d;
}

std::string Padded(const std::string& cp850) {
  return cp850 + std::string(15 - cp850.size(), ' ');
}
std::string NameOf(const disk::StudentFile& s) {
  return Padded(s.surname) + Padded(s.first_name);
}
std::string EntryOf(const disk::StudentFile& s) {
  return Padded(s.surname) + ' ' + Padded(s.first_name);
}

class LoadFilesTest : public ::testing::Test {
 protected:
  void Write(const disk::Disk& d) { disk::WriteDisk(d, t.dir.path()); }
  // Loads the disk as the menu runs it, with an individual chosen by name and the sample
  // switched on.
  void LoadChoosing(const disk::Disk& d, const std::string& chosen_name) {
    Write(d);
    app.selection.individual_switch = true;
    app.selection.chosen_name = chosen_name;
    app.selection.sample_switch = true;
    t.terminal.Type({kSpace, key::kEsc});
    Dispatch(app, 1);  // as the menu runs it, choosing again after
  }
  std::vector<std::string> LoadedNames() const {
    std::vector<std::string> names;
    for (const Student& s : app.data.students) names.push_back(s.name);
    return names;
  }
  // The screen as the program showed it at its n-th key read, UTF-8.
  std::string ShownAt(std::size_t read, int row, int col, int len) const {
    return testing::TextAt(t.terminal.screens_at_read.at(read), row, col, len);
  }
  std::uint8_t AttrShownAt(std::size_t read, int row, int col) const {
    return testing::AttrAt(t.terminal.screens_at_read.at(read), row, col);
  }

  testing::TestApp t;
  App& app = t.app;
};

TEST_F(LoadFilesTest, WithNothingLoadedGoesStraightToTheDiskPrompt) {
  Write(NumberedDisk(1, 2));
  const std::size_t windows_before = app.ui.windows.ShownCount();
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);

  // First read: the disk prompt, no confirmation.
  EXPECT_EQ(ShownAt(0, 11, 18, 1), "┌");
  EXPECT_EQ(ShownAt(0, 14, 61, 1), "┘");
  EXPECT_EQ(ShownAt(0, 12, 20, 40), "Mettez une disquette dans le lecteur <A>");
  EXPECT_EQ(ShownAt(0, 13, 20, 40), "Appuyez sur une touche pour continuer...");
  EXPECT_EQ(AttrShownAt(0, 12, 20), t.Attr(Colour::kMessage));
  EXPECT_EQ(AttrShownAt(0, 11, 18), t.Attr(Colour::kMessage));
  EXPECT_EQ(ShownAt(0, 25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(AttrShownAt(0, 25, 1), t.Attr(Colour::kText));

  // Second read: the prompt again, over the list of the students entered.
  EXPECT_EQ(ShownAt(1, 7, 9, 25), " Liste des élèves entrés ");
  EXPECT_EQ(AttrShownAt(1, 7, 9), t.Attr(Colour::kMessage));
  const disk::Disk d = NumberedDisk(1, 2);
  EXPECT_EQ(ShownAt(1, 9, 10, 34), EntryOf(d.students[0]) + "   ");
  EXPECT_EQ(ShownAt(1, 10, 10, 31), EntryOf(d.students[1]));
  EXPECT_EQ(AttrShownAt(1, 9, 10), t.Attr(Colour::kText));
  EXPECT_EQ(AttrShownAt(1, 9, 43), t.Attr(Colour::kText));  // the list area's own blank cells
  EXPECT_EQ(ShownAt(1, 25, 1, 80), " <ESC> pour terminer la saisie." + std::string(80 - 31, ' '));
  EXPECT_EQ(AttrShownAt(1, 25, 1), t.Attr(Colour::kText));
  EXPECT_EQ(ShownAt(1, 12, 20, 40), "Mettez une disquette dans le lecteur <A>");

  EXPECT_EQ(app.data.count(), 2u);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
  // The list area is gone and row 25 is blank again.
  EXPECT_EQ(app.ui.windows.ShownCount(), windows_before);
  EXPECT_EQ(t.TextAt(25, 1, 80), std::string(80, ' '));
}

TEST_F(LoadFilesTest, AMissingRosterIsReportedAndThePromptComesBack) {
  // No roster: the message for one second.
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(t.clock.delays[0].ms, 1000);
  EXPECT_EQ(testing::TextAt(t.clock.delays[0].screen, 25, 1, 80),
            " Fichier inutilisable ou absent." + std::string(80 - 32, ' '));
  EXPECT_EQ(testing::AttrAt(t.clock.delays[0].screen, 25, 1), t.Attr(Colour::kText));
  // Then the prompt comes back with the Esc hint.
  EXPECT_EQ(ShownAt(1, 25, 1, 31), " <ESC> pour terminer la saisie.");
  EXPECT_EQ(ShownAt(1, 12, 20, 40), "Mettez une disquette dans le lecteur <A>");
  EXPECT_EQ(app.data.count(), 0u);
}

class RosterProblemTest : public LoadFilesTest,
                          public ::testing::WithParamInterface<const char*> {};

// A roster that cannot be used: the message on row 25 for one second, the prompt again.
TEST_P(RosterProblemTest, IsReportedOnRow25) {
  const std::string roster = t.dir.File("FICGEST.DAT");
  const std::string kind = GetParam();
  Write(NumberedDisk(1, 3));
  if (kind == "short") {
    std::filesystem::resize_file(roster, 255);
  } else if (kind == "directory") {
    std::filesystem::remove(roster);
    std::filesystem::create_directory(roster);
  } else if (kind == "fifo") {
    std::filesystem::remove(roster);
    ASSERT_EQ(::mkfifo(roster.c_str(), 0600), 0);
  } else {
    std::filesystem::remove(roster);
  }
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  EXPECT_EQ(testing::TextAt(t.clock.delays[0].screen, 25, 1, 32),
            " Fichier inutilisable ou absent.");
  EXPECT_EQ(app.data.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RosterProblemTest,
                         ::testing::Values("missing", "short", "directory", "fifo"));

TEST_F(LoadFilesTest, NobodyEnrolledShowsItsWindowForOneSecond) {
  Write(NumberedDisk(1, 3, 0));
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  ASSERT_EQ(t.clock.delays.size(), 1u);
  const ScreenCells& shown = t.clock.delays[0].screen;
  EXPECT_EQ(testing::TextAt(shown, 12, 20, 40), "  Aucun inscrit sur cette disquette...  ");
  EXPECT_EQ(testing::AttrAt(shown, 12, 20), t.Attr(Colour::kMessage));
  EXPECT_EQ(testing::TextAt(shown, 11, 18, 1), "┌");
  EXPECT_EQ(testing::TextAt(shown, 13, 61, 1), "┘");
  EXPECT_EQ(app.data.count(), 0u);
  // The window is gone when the prompt comes back.
  EXPECT_EQ(ShownAt(1, 12, 20, 40), "Mettez une disquette dans le lecteur <A>");
}

TEST_F(LoadFilesTest, RosterOfThreeWithTheFirstFileMissingStopsAfterTheThird) {
  Write(NumberedDisk(2, 5, 3));
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  const disk::Disk d = NumberedDisk(2, 5);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{NameOf(d.students[0]), NameOf(d.students[1]),
                                                     NameOf(d.students[2])}));
}

TEST_F(LoadFilesTest, RosterAboveTheFilesTriesAllForty) {
  disk::Disk d;
  d.roster_count = 12;
  for (int n : {3, 9, 17, 33, 40}) d.students.push_back(DiskStudent(n, "S" + std::to_string(n)));
  Write(d);
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  ASSERT_EQ(app.data.count(), 5u);
  EXPECT_EQ(app.data.students.back().name, NameOf(d.students.back()));
}

TEST_F(LoadFilesTest, TwoDisksAccumulateAndTheTitleIsWrittenOnce) {
  Write(NumberedDisk(1, 5));
  disk::Disk second;
  second.students = {DiskStudent(1, "Second", "Anne"), DiskStudent(2, "Second", "Marc")};
  t.terminal.before_read = [&](int reads) {
    if (reads != 1) return;
    // The second disk goes in while the prompt waits; the title is wiped to see that
    // the second pass does not write it again.
    Write(second);
    app.ui.screen.FastWrite(std::string(25, ' '), 7, 9, 0x07);
  };
  t.terminal.Type({kSpace, kSpace, key::kEsc});
  LoadFiles(app);

  ASSERT_EQ(app.data.count(), 7u);
  EXPECT_EQ(app.data.students[5].name, NameOf(second.students[0]));
  EXPECT_EQ(app.data.students[6].name, NameOf(second.students[1]));
  EXPECT_EQ(app.data.roster_names.size(), 7u);
  EXPECT_EQ(ShownAt(2, 7, 9, 25), std::string(25, ' '));
  // The list goes on below the first disk's names (the prompt hides columns 18 on).
  EXPECT_EQ(ShownAt(2, 9, 10, 8), "S1      ");
  EXPECT_EQ(ShownAt(2, 13, 10, 8), "S5      ");
  EXPECT_EQ(ShownAt(2, 14, 10, 8), "Second  ");
  EXPECT_EQ(ShownAt(2, 15, 10, 31), EntryOf(second.students[1]));
}

TEST_F(LoadFilesTest, TheListScrollsAndTheTablesHaveNoLimit) {
  // Forty students, loaded from seven disks: 280 students in one command. Each disk
  // gives its students another year of birth, so that no file is one read before.
  disk::Disk d;
  for (int n = 1; n <= 40; ++n) d.students.push_back(DiskStudent(n, "N" + std::to_string(100 + n)));
  Write(d);
  t.terminal.before_read = [&](int reads) {
    if (reads == 0 || reads >= 7) return;
    for (auto& s : d.students) s.birth_year = 80 + reads;
    Write(d);
  };
  for (int k = 0; k < 7; ++k) t.terminal.Type(kSpace);
  t.terminal.Type(key::kEsc);
  LoadFiles(app);
  // At the second prompt the area shows names 28 to 40, the last on its bottom row.
  EXPECT_EQ(ShownAt(1, 9, 10, 4), "N128");
  EXPECT_EQ(ShownAt(1, 21, 10, 31), EntryOf(d.students[39]));
  EXPECT_EQ(ShownAt(1, 22, 10, 4), "    ");
  ASSERT_EQ(app.data.count(), 280u);
  ASSERT_EQ(app.data.roster_names.size(), 280u);
  EXPECT_TRUE(std::is_sorted(app.data.roster_names.begin(), app.data.roster_names.end()));
  EXPECT_EQ(app.data.roster_names.front(), EntryOf(d.students[0]));
  EXPECT_EQ(app.data.roster_names.back(), EntryOf(d.students[39]));
}

TEST_F(LoadFilesTest, TheRosterTableIsSortedByCharacterCode) {
  const std::pair<const char*, const char*> names[] = {
      {"dupont", "Anne"}, {"Dupont", "Paul"}, {"Ébert", "Léa"},    {"Dupont", "Anne"},
      {"DUPONT", "Zoé"},  {"Zola", "Emile"},  {"Martinez", "Luc"}, {"Martin", "Luc"},
      {"Lefèvre", "Guy"}, {"Lefevre", "Guy"},
  };
  disk::Disk d;
  int n = 1;
  for (const auto& [surname, first] : names) d.students.push_back(DiskStudent(n++, surname, first));
  Write(d);
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  std::vector<std::string> expected;
  for (const auto& [surname, first] : {std::pair{"DUPONT", "Zoé"},
                                       {"Dupont", "Anne"},
                                       {"Dupont", "Paul"},
                                       {"Lefevre", "Guy"},
                                       {"Lefèvre", "Guy"},
                                       {"Martin", "Luc"},
                                       {"Martinez", "Luc"},
                                       {"Zola", "Emile"},
                                       {"dupont", "Anne"},
                                       {"Ébert", "Léa"}}) {
    expected.push_back(Padded(Cp(surname)) + ' ' + Padded(Cp(first)));
  }
  EXPECT_EQ(app.data.roster_names, expected);
  // The student list itself stays in load order.
  EXPECT_EQ(app.data.students[0].name, NameOf(d.students[0]));
}

TEST_F(LoadFilesTest, EscTypedDuringAPassEndsTheCommand) {
  Write(NumberedDisk(1, 5));
  t.terminal.Type(kSpace).TypeAhead(key::kEsc);
  LoadFiles(app);
  EXPECT_EQ(app.data.count(), 1u);  // the pass ends after the file being read
  EXPECT_EQ(t.terminal.reads, 2);   // no prompt after the pass
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

TEST_F(LoadFilesTest, OtherKeysTypedDuringAPassAreDropped) {
  Write(NumberedDisk(1, 5));
  t.terminal.Type(kSpace).TypeAhead('x').TypeAhead(key::kF1).Type(key::kEsc);
  LoadFiles(app);
  EXPECT_EQ(app.data.count(), 5u);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

TEST_F(LoadFilesTest, BadResultFilesAreSkippedWithoutATrace) {
  disk::Disk d = NumberedDisk(1, 10, 9);
  Write(d);
  const auto file = [&](int n) {
    char name[16];
    std::snprintf(name, sizeof name, "ELEV%02d.DAT", n);
    return t.dir.File(name);
  };
  std::filesystem::resize_file(file(2), 300);  // shorter than the series T read
  std::filesystem::resize_file(file(9), 255);  // shorter than the identity
  for (auto [n, sex] : {std::pair{3, ' '}, {4, '\0'}}) {
    std::fstream f(file(n), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(158);
    f.put(sex);
  }
  std::filesystem::remove(file(5));
  std::filesystem::create_directory(file(5));
  std::filesystem::remove(file(6));
  ASSERT_EQ(::mkfifo(file(6).c_str(), 0600), 0);
  std::filesystem::remove(file(7));
  std::filesystem::create_symlink("/dev/zero", file(7));
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);

  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{NameOf(d.students[0]), NameOf(d.students[7]),
                                                     NameOf(d.students[9])}));
  EXPECT_TRUE(t.clock.delays.empty());  // no message
  EXPECT_EQ(ShownAt(1, 11, 10, 8), "S10     ");
  EXPECT_EQ(ShownAt(1, 12, 10, 8), "        ");
}

// A process whose environment, as /proc shows it, has the bytes of a result file: its
// name at 128, a sex at 158 and the no-results marker at 169.
class ProcessWithStudentEnvironment {
 public:
  ProcessWithStudentEnvironment() {
    std::string variable = "K=" + std::string(126, 'x') + "PROCESSUS      ENVIRON        M";
    variable += std::string(169 - variable.size(), 'x') + '\xff' + std::string(200, 'x');
    char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
    char* envp[] = {variable.data(), nullptr};
    if (posix_spawnp(&pid_, "sleep", nullptr, nullptr, argv, envp) != 0) pid_ = 0;
  }
  ~ProcessWithStudentEnvironment() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ProcessWithStudentEnvironment(const ProcessWithStudentEnvironment&) = delete;
  ProcessWithStudentEnvironment& operator=(const ProcessWithStudentEnvironment&) = delete;

  std::string EnvironPath() const { return "/proc/" + std::to_string(pid_) + "/environ"; }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

TEST_F(LoadFilesTest, ResultFilesLinkedToTheKernelsFilesAreSkipped) {
  const ProcessWithStudentEnvironment process;
  ASSERT_TRUE(process.Started());
  disk::Disk d = NumberedDisk(1, 4);
  Write(d);
  for (auto [n, target] :
       {std::pair{2, std::string("/proc/self/environ")}, {3, process.EnvironPath()}}) {
    const std::string file = t.dir.File("ELEV0" + std::to_string(n) + ".DAT");
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
  }
  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);

  EXPECT_EQ(LoadedNames(),
            (std::vector<std::string>{NameOf(d.students[0]), NameOf(d.students[3])}));
  EXPECT_TRUE(t.clock.delays.empty());  // skipped without a message, as any bad file
}

TEST_F(LoadFilesTest, NonKeepsEverything) {
  LoadChoosing(NumberedDisk(1, 3), NameOf(DiskStudent(2, "S2")));
  ASSERT_EQ(app.selection.chosen_individual, 1u);
  const std::vector<std::string> names = LoadedNames();
  const std::vector<std::string> roster = app.data.roster_names;
  const unsigned sample_count = app.selection.sample_count;
  const std::vector<std::string> sample_names = app.selection.sample_names;
  ASSERT_EQ(sample_count, 3u);

  t.terminal.Type({key::kRight, key::kEnter});
  Dispatch(app, 1);  // as the menu runs it, choosing again after
  // The confirmation: " Oui " chosen first, then " Non " after the Right arrow.
  EXPECT_EQ(ShownAt(2, 12, 20, 39), " La saisie précédente va être détruite.");
  EXPECT_EQ(ShownAt(2, 13, 20, 39), "       Confirmation :   Oui  Non       ");
  EXPECT_EQ(AttrShownAt(2, 12, 20), t.Attr(Colour::kMessage));
  EXPECT_EQ(ShownAt(2, 11, 18, 1), "┌");
  for (int col = 43; col < 48; ++col) {
    EXPECT_EQ(AttrShownAt(2, 13, col), t.Attr(Colour::kChosenAnswer));
    EXPECT_EQ(AttrShownAt(2, 13, col + 5), t.Attr(Colour::kMessage));
    EXPECT_EQ(AttrShownAt(3, 13, col), t.Attr(Colour::kMessage));
    EXPECT_EQ(AttrShownAt(3, 13, col + 5), t.Attr(Colour::kChosenAnswer));
  }
  EXPECT_EQ(t.terminal.reads, 4);  // no disk prompt
  EXPECT_EQ(LoadedNames(), names);
  EXPECT_EQ(app.data.roster_names, roster);
  EXPECT_EQ(app.selection.chosen_individual, 1u);
  EXPECT_EQ(app.selection.sample_count, sample_count);
  EXPECT_EQ(app.selection.sample_names, sample_names);
  // The confirmation window is gone.
  EXPECT_EQ(t.TextAt(12, 20, 39), std::string(39, ' '));
}

TEST_F(LoadFilesTest, OuiThenEscLeavesNothing) {
  LoadChoosing(NumberedDisk(1, 3), NameOf(DiskStudent(2, "S2")));
  ASSERT_TRUE(app.selection.chosen_individual);
  ASSERT_EQ(app.selection.sample_count, 3u);

  t.terminal.Type({key::kEnter, key::kEsc});
  Dispatch(app, 1);  // as the menu runs it, choosing again after
  EXPECT_EQ(app.data.count(), 0u);
  EXPECT_TRUE(app.data.roster_names.empty());
  EXPECT_FALSE(app.selection.chosen_individual);
  EXPECT_EQ(app.selection.sample_count, 0u);
  EXPECT_EQ(app.Individual(), nullptr);
}

TEST_F(LoadFilesTest, TheIndividualIsLookedUpAgainAmongTheNewStudents) {
  disk::Disk d = NumberedDisk(1, 4);
  LoadChoosing(d, NameOf(d.students[2]));
  EXPECT_EQ(app.selection.chosen_individual, 2u);
  EXPECT_EQ(app.selection.sample_count, 4u);

  // A disk without that name: no chosen individual.
  Write(NumberedDisk(5, 6));
  t.terminal.Type({key::kEnter, kSpace, key::kEsc});
  Dispatch(app, 1);  // as the menu runs it, choosing again after
  EXPECT_EQ(app.data.count(), 2u);
  EXPECT_FALSE(app.selection.chosen_individual);
  EXPECT_EQ(app.selection.sample_count, 2u);
}

// A student without series E sessions is loaded with spelling tolerance: as the chosen
// individual he takes the series E sessions of the students with tolerance only.
TEST_F(LoadFilesTest, AStudentWithoutSeriesEIsTakenWithTolerance) {
  disk::Disk d;
  d.students = {DiskStudent(1, "Individu"), DiskStudent(2, "Avec"), DiskStudent(3, "Sans")};
  for (disk::StudentFile* s : {&d.students[1], &d.students[2]}) {
    s->last_series = 3;  // A, D and E: one session each
    s->d = {50};
    s->e = {{40, 50}};
  }
  d.students[1].e[0].score = 60;
  d.students[2].spelling_tolerance = false;
  LoadChoosing(d, NameOf(d.students[0]));
  ASSERT_EQ(app.selection.chosen_individual, 0u);
  EXPECT_TRUE(app.Individual()->results_e.empty());
  EXPECT_TRUE(app.Individual()->spelling_tolerance);
  EXPECT_FALSE(app.data.students[2].spelling_tolerance);
  const auto& e = app.selection.Totals(Series::kE);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].count, 1u);
  EXPECT_EQ(e[0].sums.at(0), 60.0);
}

TEST_F(LoadFilesTest, LoadingLeavesEveryByteAndTimeOfTheDiskUnchanged) {
  std::ifstream description(
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "demo" /
      "disk1.txt");
  std::ostringstream text;
  text << description.rdbuf();
  Write(disk::ParseDisk(text.str()));

  struct Seen {
    std::string bytes;
    std::filesystem::file_time_type mtime;
  };
  const auto old_time =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  const auto snapshot = [&] {
    std::map<std::string, Seen> seen;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.path())) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      seen[entry.path().filename().string()] = {bytes.str(), entry.last_write_time()};
    }
    return seen;
  };
  for (const auto& entry : std::filesystem::directory_iterator(t.dir.path())) {
    std::filesystem::last_write_time(entry.path(), old_time);
  }
  const auto before = snapshot();
  ASSERT_EQ(before.size(), 23u);  // the roster, 21 result files and the writer's mark

  t.terminal.Type({kSpace, key::kEsc});
  LoadFiles(app);
  ASSERT_EQ(app.data.count(), 21u);
  const auto after = snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, seen] : before) {
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after.at(name).bytes, seen.bytes) << name;
    EXPECT_EQ(after.at(name).mtime, seen.mtime) << name;
  }
}

TEST_F(LoadFilesTest, TheTwoDemoDisksLoadInOneCommand) {
  app.paths.data_prefix = std::string(TAVIRO_DEMO_DIR) + "/disk1/";
  t.terminal.before_read = [&](int reads) {
    if (reads == 1) app.paths.data_prefix = std::string(TAVIRO_DEMO_DIR) + "/disk2/";
  };
  t.terminal.Type({kSpace, kSpace, key::kEsc});
  LoadFiles(app);
  ASSERT_EQ(app.data.count(), 26u);
  EXPECT_EQ(app.data.roster_names.front().substr(0, 7), "Bernard");
  EXPECT_EQ(app.data.roster_names.back().substr(0, 5), Bytes("Émond"));
  EXPECT_EQ(app.data.students[21].name.substr(0, 7), "Lambert");
}

}  // namespace
}  // namespace taviro
