// F1 wherever the program waits for a key: a window that names the keys of that place,
// closed by Esc or F1, after which the screen is exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "criteria/criteria_screen.hpp"
#include "criteria/filter_commands.hpp"
#include "histograms/scale_command.hpp"
#include "loading/load_files.hpp"
#include "report/pager.hpp"
#include "shell/automatic_run.hpp"
#include "shell/lists.hpp"
#include "shell/main_loop.hpp"
#include "support/student_fixture.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

// One place where F1 is tried. The script is always before, F1, Esc, after, so the length of
// before is also the index of the read that receives F1.
struct HelpCase {
  const char* place;
  std::vector<KeyCode> before;  // keys that lead to the place
  std::vector<KeyCode> after;   // keys that leave it once the help is closed
  // Must return once the keys in after are used up. It gets a fresh App, so a place that needs
  // students or text on the screen sets them up itself.
  std::function<void(App&)> run;
  std::vector<std::string> words;  // what the help must say (UTF-8)
};

std::string ScreenText(const ScreenCells& cells) {
  std::string text;
  // Screen rows count from 1. The line break after each row means that an expected phrase is found
  // only if it stands whole on one row of the help.
  for (int row = 1; row <= kScreenRows; ++row) text += testing::TextAt(cells, row, 1, 80) + "\n";
  return text;
}

void AddStudents(App& app) {
  for (const char* name : {"DURAND", "MARTIN"}) {
    app.data.students.push_back(testing::MakeStudent(name, 2));
    // The roster name is the student's name cut after 15 characters and joined again with a space.
    // The second substr throws if the name is shorter than 15, so MakeStudent has to pad it.
    app.data.roster_names.push_back(app.data.students.back().name.substr(0, 15) + " " +
                                    app.data.students.back().name.substr(15));
  }
}

TEST(HelpTest, F1ShowsTheKeysOfThePlaceAndEscGivesTheScreenBack) {
  const HelpCase cases[] = {
      {"main menu",
       {'r', key::kDown},
       {key::kEsc, key::kEsc, key::kEnter, 'x'},
       MainLoop,
       {"« Série T »", "Vitesse, compréhension, efficacité et efficacité pondérée.",
        "Entrée ou la lettre en couleur", "Échap"}},
      {"criteria menu",
       {},
       {key::kEsc},
       [](App& app) { EditCriteria(app); },
       {"Entrée : choisir", "Échap : revenir"}},
      {"name list",
       {},
       {key::kEsc},
       [](App& app) {
         AddStudents(app);
         ListAllNames(app);
       },
       {"Des lettres", "Entrée", "Échap : fermer la liste"}},
      {"number reader",
       {},
       {key::kEsc},
       [](App& app) { ChangeFilter(app); },
       {"Des chiffres", "Entrée : valider", "Échap : abandonner"}},
      {"scale dialog",
       {},
       {key::kEsc},
       [](App& app) { ScaleDialog(app, MeasureNumberOfName("A:vitesse")); },
       {"Des chiffres", "Échap : abandonner"}},
      {"Oui/Non", {}, {'n'}, AutomaticRun, {"O : répondre Oui", "N ou Échap : répondre Non"}},
      {"disk prompt",
       {},
       {key::kEsc},
       [](App& app) { LoadFiles(app); },
       {"lire la disquette", "Échap : terminer la saisie"}},
      {"automatic choices", {}, {key::kEsc}, ChooseTables, {"NON à OUI", "Échap"}},
      {"pager",
       {},
       {' '},
       [](App& app) {
         // Gives the page something to show, so that restoring the screen is not tested on a blank
         // one.
         app.ui.screen.FastWrite("Une page", 3, 5, 0x07);
         Pager(app);
       },
       {"Entrée : imprime la page et la garde à l'écran.", "Une autre touche"}},
  };
  for (const HelpCase& c : cases) {
    testing::TestApp t;
    for (const KeyCode k : c.before) t.terminal.Type(k);
    // This Esc is meant for the help window; if it reached the place behind, the keys in after
    // would no longer fit.
    t.terminal.Type({key::kF1, key::kEsc});
    for (const KeyCode k : c.after) t.terminal.Type(k);
    c.run(t.app);
    const auto& screens = t.terminal.screens_at_read;
    // A screen is saved at each read. For the main menu before holds 2 keys, so screens[2] is the
    // place as F1 arrives, screens[3] shows the help and screens[4] the place again.
    const std::size_t at_f1 = c.before.size();
    // Guards the three indexes used below. A failure here ends the whole test, so the remaining
    // cases are not run.
    ASSERT_GT(screens.size(), at_f1 + 2) << c.place;
    const std::string help = ScreenText(screens[at_f1 + 1]);
    for (const std::string& word : c.words) {
      EXPECT_NE(help.find(word), std::string::npos) << c.place << ": " << word << "\n" << help;
    }
    EXPECT_NE(help.find("Échap ou F1 : fermer cette aide."), std::string::npos) << c.place;
    EXPECT_NE(help.find("Maj + glisser"), std::string::npos) << c.place;
    // Cells and attributes as they were before F1.
    EXPECT_TRUE(screens[at_f1 + 2] == screens[at_f1])
        << c.place << "\n"
        << ScreenText(screens[at_f1]) << ScreenText(screens[at_f1 + 2]);
    // Nothing left over means the place took all its keys and returned through the intended exit.
    EXPECT_TRUE(t.terminal.ScriptEmpty()) << c.place;
  }
}

TEST(HelpTest, F1AlsoClosesTheHelpAndOtherKeysDoNothing) {
  testing::TestApp t;
  // The second F1 closes the help, which leaves the final Esc to end the number reader.
  t.terminal.Type({key::kF1, 'x', key::kEnter, key::kF1, key::kEsc});
  ChangeFilter(t.app);
  EXPECT_EQ(t.app.selection.filter, kNoFilter);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
  // The reader read only the final Esc: x and Enter went to the help window.
  const auto& screens = t.terminal.screens_at_read;
  // Five keys give five reads: the reader takes F1, the help takes x, Enter and F1, and the reader
  // takes Esc. Screens 0 and 4 are thus both the reader's and must match.
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_TRUE(screens[4] == screens[0]);
}

}  // namespace
}  // namespace taviro
