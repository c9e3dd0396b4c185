/*
 * Scripts keys for the Oui/Non choice and checks the answer, which is true for Oui. The choice
 * starts on Oui, so Enter alone accepts it; a letter answers at once in either case, and Esc
 * counts as Non.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/dialogs.hpp"
#include "support/test_app.hpp"

namespace taviro {
namespace {

TEST(OuiNonChoiceTest, ArrowsEnterLettersAndEsc) {
  struct Case {
    std::vector<KeyCode> keys;
    bool oui;
  };
  const Case cases[] = {
      {{key::kEnter}, true},
      {{key::kRight, key::kEnter}, false},
      {{key::kLeft, key::kLeft, key::kEnter}, true},
      {{'o'}, true},
      {{'O'}, true},
      {{key::kRight, 'o'}, true},
      {{'n'}, false},
      {{'N'}, false},
      {{key::kEsc}, false},
      {{'x', key::kUp, key::kEnter}, true},  // other keys are ignored
  };
  for (const Case& c : cases) {
    testing::TestApp t;
    for (const KeyCode k : c.keys) t.terminal.Type(k);
    EXPECT_EQ(OuiNonChoice(t.app.ui, 13, 44, 49), c.oui) << c.keys.front();
    // An empty script shows that the keys before the answer were read too, including the ignored
    // ones.
    EXPECT_TRUE(t.terminal.ScriptEmpty()) << c.keys.front();
  }
}

TEST(OuiNonChoiceTest, EscAtTheExitConfirmationStaysInTheProgram) {
  testing::TestApp t;
  t.terminal.Type({'N'});
  const Question question{
      {25, 11, 55, 14}, 1, "  Demande de retour au DOS.  ", "  Confirmation :   Oui  Non  "};
  EXPECT_FALSE(Ask(t.app.ui, question));
  // Esc must give the same false as N.
  t.terminal.Type({key::kEsc});
  EXPECT_FALSE(Ask(t.app.ui, question));
}

}  // namespace
}  // namespace taviro
