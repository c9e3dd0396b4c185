#include "shell/main_loop.hpp"
#include "dialogs/colours.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dialogs/dialogs.hpp"
#include "shell/app.hpp"
#include "support/test_app.hpp"
#include "textui/fatal_stop.hpp"

namespace taviro {
namespace {

using testing::RowText;
using testing::TestApp;
using testing::TextAt;

// Esc on the bar, Enter (Oui), then a key at the disk prompt: the loop ends.
void TypeExit(TestApp& t) {
  t.terminal.Type({key::kEsc, key::kEnter, 'x'});
}

const ScreenCells& AtRead(const TestApp& t, std::size_t i) {
  return t.terminal.screens_at_read.at(i);
}

TEST(MenuBarTest, ItemsStandAtTheirColumnsWithTheirSelectLetters) {
  TestApp t;
  TypeExit(t);
  MainLoop(t.app);
  const ScreenCells& bar = AtRead(t, 0);
  EXPECT_EQ(TextAt(bar, 1, 1, 80),
            "  Fichiers   Critères   Automatique   Résultats   Graphiques   Options   Liste  ");
  // Fichiers is current: wholly in the current item's colour.
  EXPECT_EQ(testing::AttrAt(bar, 1, 2), t.Attr(Colour::kCurrentItem));
  EXPECT_EQ(testing::AttrAt(bar, 1, 3), t.Attr(Colour::kCurrentItem));
  for (int col : {14, 25, 39, 51, 64, 74}) {
    EXPECT_EQ(testing::AttrAt(bar, 1, col), t.Attr(Colour::kSelectLetter)) << col;
    EXPECT_EQ(testing::AttrAt(bar, 1, col + 1), t.Attr(Colour::kMenu)) << col;
  }
  EXPECT_EQ(TextAt(bar, 25, 1, 42), " Entrée des fichiers-résultats des élèves.");
}

struct SubmenuCase {
  std::vector<KeyCode> path;  // the letters that open the submenu
  Rect box;
  const char* first_item;
  const char* help;
};

class SubmenuTest : public ::testing::TestWithParam<SubmenuCase> {};

TEST_P(SubmenuTest, OpensItsBoxAtItsCoordinatesWithItsHelpLine) {
  const SubmenuCase& c = GetParam();
  TestApp t;
  for (KeyCode k : c.path) t.terminal.Type(k);
  for (std::size_t i = 0; i < c.path.size(); ++i) t.terminal.Type(key::kEsc);
  TypeExit(t);
  MainLoop(t.app);
  const ScreenCells& open = AtRead(t, c.path.size());
  const Rect& b = c.box;
  EXPECT_EQ(TextAt(open, b.top, b.left, 1), "┌") << testing::Dump(open);
  EXPECT_EQ(TextAt(open, b.top, b.right, 1), "┐");
  EXPECT_EQ(TextAt(open, b.bottom, b.left, 1), "└");
  EXPECT_EQ(TextAt(open, b.bottom, b.right, 1), "┘");
  EXPECT_EQ(TextAt(open, b.top + 1, b.left + 1, b.Width() - 2),
            " " + testing::PadUtf8(c.first_item, b.Width() - 3));
  EXPECT_EQ(testing::AttrAt(open, b.top, b.left), t.Attr(Colour::kMenu));
  EXPECT_EQ(testing::AttrAt(open, b.top + 1, b.left + 2), t.Attr(Colour::kCurrentItem));
  EXPECT_EQ(RowText(open, 25), testing::PadUtf8(c.help, 80));
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, SubmenuTest,
    ::testing::Values(SubmenuCase{{'a'}, {24, 2, 36, 5}, "Sélection", ""},
                      SubmenuCase{{'a', 's'}, {32, 4, 45, 7}, "Résultats", ""},
                      SubmenuCase{{'R'}, {38, 2, 48, 12}, "Tous", " Toutes les séries."},
                      SubmenuCase{{'g'}, {50, 2, 60, 11}, "Tous", " Toutes les séries."},
                      SubmenuCase{{'o'},
                                  {62, 2, 73, 5},
                                  "Filtre",
                                  " Enlever ou changer le filtre d'avancement de l'échantillon."},
                      SubmenuCase{{'o', 'F'}, {56, 4, 66, 7}, "Enlever", ""},
                      SubmenuCase{
                          {'l'}, {67, 2, 79, 5}, "Totalité", " Noms de tous les élèves entrés."}));

TEST(MainLoopTest, EscInASubmenuClosesOnlyThatSubmenu) {
  TestApp t;
  t.terminal.Type({'o', 'f', key::kEsc, key::kEsc});  // Filtre closed, then Options
  TypeExit(t);
  MainLoop(t.app);
  EXPECT_EQ(TextAt(AtRead(t, 2), 4, 56, 1), "┌");  // Filtre's box
  EXPECT_EQ(TextAt(AtRead(t, 3), 4, 56, 1), " ");  // gone again
  EXPECT_EQ(TextAt(AtRead(t, 3), 2, 62, 1), "┌");  // Options still open
  EXPECT_EQ(TextAt(AtRead(t, 4), 2, 62, 1), "═");  // Options closed, nothing asked yet
  EXPECT_EQ(TextAt(AtRead(t, 4), 12, 26, 29), std::string(29, ' '));
  EXPECT_EQ(TextAt(AtRead(t, 5), 12, 26, 29), "  Demande de retour au DOS.  ");
}

TEST(ExitConfirmationTest, RightThenEnterAnswersNonAndTheMenuResumes) {
  TestApp t;
  t.terminal.Type({key::kEsc, key::kRight, key::kEnter});
  TypeExit(t);
  MainLoop(t.app);
  const ScreenCells& asking = AtRead(t, 1);
  EXPECT_EQ(TextAt(asking, 12, 26, 29), "  Demande de retour au DOS.  ");
  EXPECT_EQ(TextAt(asking, 13, 26, 29), "  Confirmation :   Oui  Non  ");
  EXPECT_EQ(testing::AttrAt(asking, 13, 44), t.Attr(Colour::kChosenAnswer));
  EXPECT_EQ(testing::AttrAt(asking, 13, 49), t.Attr(Colour::kMessage));
  EXPECT_EQ(TextAt(asking, 11, 25, 1), "┌");
  EXPECT_EQ(TextAt(asking, 14, 55, 1), "┘");
  EXPECT_EQ(testing::AttrAt(AtRead(t, 2), 13, 44), t.Attr(Colour::kMessage));
  EXPECT_EQ(testing::AttrAt(AtRead(t, 2), 13, 49), t.Attr(Colour::kChosenAnswer));
  // Back on the menu: window gone, help line back.
  const ScreenCells& resumed = AtRead(t, 3);
  EXPECT_EQ(TextAt(resumed, 12, 26, 29), std::string(29, ' '));
  EXPECT_EQ(TextAt(resumed, 25, 1, 42), " Entrée des fichiers-résultats des élèves.");
}

TEST(ExitConfirmationTest, ALetterWithTheNumberOfAnArrowLeavesTheAnswer) {
  // ╦ (203) carries the number the PC gives Left; typed, it is a letter.
  TestApp t;
  const KeyCode letter = static_cast<unsigned char>(testing::Bytes("╦")[0]);
  t.terminal.Type({key::kEsc, letter, key::kEnter, 'x'});
  MainLoop(t.app);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
  EXPECT_EQ(testing::AttrAt(AtRead(t, 2), 13, 44),
            t.Attr(Colour::kChosenAnswer));  // Oui still chosen
}

TEST(ExitConfirmationTest, EnterThenAKeyExitsAndEscAtTheDiskPromptCancels) {
  TestApp t;
  t.terminal.Type({key::kEsc, key::kEnter, key::kEsc});
  TypeExit(t);
  MainLoop(t.app);
  const ScreenCells& prompt = AtRead(t, 2);
  EXPECT_EQ(TextAt(prompt, 12, 26, 29), "  Mettez la dsk DOS en <A>   ");
  EXPECT_EQ(TextAt(prompt, 13, 26, 29), "  et tapez sur une touche.   ");
  EXPECT_EQ(t.terminal.reads, 6);
  EXPECT_TRUE(t.terminal.ScriptEmpty());
}

// A command processor that is missing, or a file of proc or sysfs (the kernel's
// state, made as it is read), is no command processor.
TEST(ExitConfirmationTest, WithoutTheCommandProcessorTheDiskPromptStays) {
  for (const char* processor : {"", "/proc/cpuinfo", "/sys/kernel/uevent_seqnum"}) {
    SCOPED_TRACE(processor);
    TestApp t;
    t.app.paths.command_processor = *processor != '\0' ? processor : t.dir.File("missing-shell");
    if (!std::filesystem::exists(t.app.paths.command_processor) && *processor != '\0') continue;
    t.terminal.Type({key::kEsc, key::kEnter, 'a', 'b', key::kEsc});
    TypeExit(t);
    EXPECT_THROW(MainLoop(t.app), testing::ScriptExhausted);
    EXPECT_EQ(TextAt(AtRead(t, 4), 12, 26, 29), "  Mettez la dsk DOS en <A>   ");
    // Esc went back to the menu; the next Esc asked again.
    EXPECT_EQ(TextAt(AtRead(t, 5), 12, 26, 29), std::string(29, ' '));
  }
}

TEST(MainLoopTest, AfterATableTheMainWindowComesBackClearedAndRowOneIsRepainted) {
  TestApp t;
  t.app.ui.screen.WindowWrite("leftover", 5, 5, t.Attr(Colour::kText));
  t.terminal.Type({'r', key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter});  // Série C
  t.terminal.Type(key::kEsc);  // closes Résultats, reopened where it was
  TypeExit(t);
  MainLoop(t.app);
  const ScreenCells& back = AtRead(t, 6);
  EXPECT_EQ(TextAt(back, 7, 6, 8), "        ");
  EXPECT_EQ(TextAt(back, 2, 1, 1), "╒");
  EXPECT_EQ(testing::AttrAt(back, 1, 80), t.Attr(Colour::kMenu));
  // The menu reopens where it was: Résultats with Série C current.
  EXPECT_EQ(TextAt(back, 7, 39, 8), " Série C");
  EXPECT_EQ(testing::AttrAt(back, 7, 40), t.Attr(Colour::kCurrentItem));
}

// A printer command may write on the terminal: after each report the terminal forgets
// what it shows and the next screen goes out whole. Other printers leave it alone.
TEST(MainLoopTest, AfterAReportToAPrinterCommandTheScreenIsSentWhole) {
  for (const bool command : {false, true}) {
    TestApp t;
    t.app.printer_is_command = command;
    t.terminal.Type({'o', 'f', 'e'});  // Options > Filtre > Enlever
    t.terminal.Type(key::kEsc);        // closes Options
    TypeExit(t);
    MainLoop(t.app);
    EXPECT_EQ(t.terminal.whole_repaints, command ? 1 : 0);
  }
}

TEST(MainLoopTest, KeysTypedWhileACommandRanAreDropped) {
  TestApp t;
  t.terminal.Type({'o', 'f', 'e'});  // Options > Filtre > Enlever: one second's message
  t.terminal.TypeAhead('x').TypeAhead('y');
  t.terminal.Type(key::kEsc);  // closes Options
  TypeExit(t);
  MainLoop(t.app);
  EXPECT_EQ(t.terminal.dropped, 2);
}

TEST(FatalStopTest, LeavesTheMessageOnTheFirstLineOfACleanScreen) {
  TestApp t;
  try {
    FatalStop(t.app.ui, OutOfMemoryMessage());
    FAIL() << "no stop";
  } catch (const FatalStopError&) {
  }
  EXPECT_EQ(TextAt(t.app.ui.screen, 1, 1, 22), "Mémoire insuffisante. ");
  EXPECT_EQ(testing::AttrAt(t.app.ui.screen, 1, 1), t.app.ui.startup_attr);
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(RowText(t.app.ui.screen, row), std::string(80, ' '));
}

}  // namespace
}  // namespace taviro
