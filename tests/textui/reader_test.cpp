/*
 * Feeds typed keys to the three number readers and checks the value, whether Esc ended the read,
 * the number of bells and how the field looks. Read sends a table row through the reader of its
 * kind and turns the result into a double, so that one table serves all three. Range and form are
 * checked on Enter, not while typing. A refused Enter rings the bell and leaves the reader
 * waiting, hence the rows with more than one Enter.
 */
#include "textui/reader.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "codepage/cp850.hpp"
#include "support/screen_assert.hpp"
#include "support/scripted_terminal.hpp"
#include "support/virtual_clock.hpp"
#include "textui/ui.hpp"

namespace taviro {
namespace {

using testing::TextAt;

// The field begins right after the prompt: from column 10, nine characters of prompt put it on
// column 19.
NumberField Field(int width) {
  NumberField field;
  field.prompt = "Valeur : ";
  field.row = 12;
  field.col = 10;
  field.width = width;
  field.prompt_attr = 0x0F;
  field.field_attr = 0x0B;
  return field;
}

enum class Kind { kInteger, kUnsigned, kReal };

class ReaderTest : public ::testing::Test {
 protected:
  void Type(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) terminal.Type(k);
  }

  // Runs the reader of that kind (a real one with no decimals) on the keys typed.
  ReadResult<double> Read(Kind kind, double lowest, double highest, double start, int width) {
    // The bounds and the start go through casts below. Whole numbers survive them, but kUnsigned
    // needs values of 0 or more, since a negative double such as -5 has no defined value as
    // unsigned long.
    const NumberField field = Field(width);
    if (kind == Kind::kInteger) {
      const auto r = ReadInteger(ui, field, static_cast<long>(lowest), static_cast<long>(highest),
                                 static_cast<long>(start));
      return {static_cast<double>(r.value), r.escaped};
    }
    if (kind == Kind::kUnsigned) {
      const auto r =
          ReadUnsigned(ui, field, static_cast<unsigned long>(lowest),
                       static_cast<unsigned long>(highest), static_cast<unsigned long>(start));
      return {static_cast<double>(r.value), r.escaped};
    }
    return ReadReal(ui, field, lowest, highest, start, 0);
  }

  testing::ScriptedTerminal terminal;
  testing::VirtualClock clock{terminal};
  Ui ui{terminal, clock};
};

struct ReadCase {
  const char* name;
  Kind kind;
  double lowest, highest, start;
  int width;
  std::vector<KeyCode> keys;
  double value;
  bool escaped;
  int beeps;
};

constexpr KeyCode kEnter = key::kEnter;
constexpr KeyCode kBack = key::kBackspace;

// The start value stands in the field with the cursor on its first character, and a digit typed
// first replaces it all; a cursor key or Del first keeps it for editing. RightThenInsert: 12,
// Right, then 5 between the digits gives 152. LeftAndDel: End and three Lefts stop after 60, Del
// takes one 0 and 5 goes in, 60500. In StartOutOfRangeRefused the refused Enter does not count as
// editing, so 1 still replaces 100. Refused text stays for correction: 14, Backspace, 3 is 13.
const ReadCase kReadCases[] = {
    {"EnterKeepsTheStartValue", Kind::kUnsigned, 2, 13, 2, 2, {kEnter}, 2, false, 0},
    {"FirstDigitReplacesTheStartValue", Kind::kUnsigned, 2, 13, 7, 2, {'5', kEnter}, 5, false, 0},
    {"TwoDigits", Kind::kUnsigned, 2, 13, 2, 2, {'1', '3', kEnter}, 13, false, 0},
    {"AboveHighestRefused",
     Kind::kUnsigned,
     2,
     13,
     2,
     2,
     {'1', '4', kEnter, kBack, '3', kEnter},
     13,
     false,
     1},
    {"BelowLowestRefused", Kind::kUnsigned, 2, 13, 2, 2, {'1', kEnter, '0', kEnter}, 10, false, 1},
    {"EmptyRefused", Kind::kUnsigned, 2, 13, 2, 2, {key::kDel, kEnter, '7', kEnter}, 7, false, 1},
    {"StartOutOfRangeRefused",
     Kind::kUnsigned,
     151,
     99999,
     100,
     5,
     {kEnter, '1', '5', '1', kEnter},
     151,
     false,
     1},
    {"EscGivesTheStartValue", Kind::kUnsigned, 2, 13, 2, 2, {key::kEsc}, 2, true, 0},
    {"EscAfterTyping", Kind::kUnsigned, 2, 13, 9, 2, {'4', key::kEsc}, 9, true, 0},
    {"OtherKeysIgnored",
     Kind::kUnsigned,
     2,
     13,
     2,
     2,
     {'a', '-', '.', key::kF1, '7', kEnter},
     7,
     false,
     0},
    {"IntegerLowestBoundAccepted",
     Kind::kInteger,
     1,
     9,
     5,
     2,
     {'0', kEnter, kBack, '1', kEnter},
     1,
     false,
     1},
    {"IntegerMinusAlone", Kind::kInteger, -5, 5, 0, 2, {'-', kEnter, '3', kEnter}, -3, false, 1},
    {"IntegerMinusInsideRefused",
     Kind::kInteger,
     0,
     99,
     0,
     2,
     {'3', '-', kEnter, kBack, kEnter},
     3,
     false,
     1},
    {"IntegerNegativeOutOfRange",
     Kind::kInteger,
     1,
     9,
     5,
     2,
     {'-', '3', kEnter, key::kHome, key::kDel, kEnter},
     3,
     false,
     1},
    {"BackspaceAtTheEnd",
     Kind::kUnsigned,
     0,
     99999,
     60000,
     5,
     {key::kEnd, kBack, kBack, kEnter},
     600,
     false,
     0},
    {"LeftAndDel",
     Kind::kUnsigned,
     0,
     99999,
     60000,
     5,
     {key::kEnd, key::kLeft, key::kLeft, key::kLeft, key::kDel, '5', kEnter},
     60500,
     false,
     0},
    {"RightThenInsert", Kind::kUnsigned, 0, 999, 12, 3, {key::kRight, '5', kEnter}, 152, false, 0},
    {"FullFieldTakesNoMore",
     Kind::kUnsigned,
     0,
     999,
     12,
     2,
     {key::kEnd, '5', kEnter},
     12,
     false,
     0},
    {"RealPointFour", Kind::kReal, 0, 99998, 0, 5, {'0', '.', '4', kEnter}, 0.4, false, 0},
    {"RealSixAndAHalf", Kind::kReal, 1, 99999, 12, 5, {'6', '.', '5', kEnter}, 6.5, false, 0},
    {"RealTwoPointsRefused",
     Kind::kReal,
     0,
     99998,
     0,
     5,
     {'1', '.', '2', '.', kEnter, kBack, kEnter},
     1.2,
     false,
     1},
    {"RealPointAloneRefused",
     Kind::kReal,
     0,
     99998,
     0,
     5,
     {'.', kEnter, '5', kEnter},
     0.5,
     false,
     1},
    {"RealBelowLowestRefused",
     Kind::kReal,
     51,
     99999,
     100,
     5,
     {'5', '0', kEnter, kBack, '1', kEnter},
     51,
     false,
     1},
    {"RealEsc", Kind::kReal, 0, 99998, 300, 5, {'5', key::kEsc}, 300, true, 0},
};

class ReadTableTest : public ReaderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTableTest, GivesTheValueOrRefusesWithTheBell) {
  const ReadCase& c = GetParam();
  Type(c.keys);
  const ReadResult<double> r = Read(c.kind, c.lowest, c.highest, c.start, c.width);
  EXPECT_TRUE(terminal.ScriptEmpty());
  EXPECT_DOUBLE_EQ(r.value, c.value);
  EXPECT_EQ(r.escaped, c.escaped);
  // The bells show whether a key was dropped in silence. In OtherKeysIgnored, a letter that ended
  // the replacing would turn 7 into 72, above the highest 13, and Enter would ring.
  EXPECT_EQ(terminal.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadTableTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// The letters 187 to 211 of code page 850 (╗ ╝ ¢ ¥ ┐ └ ┴ ┬ ├ ─ ┼ ã Ã ╚ ╔ ╩ ╦ ╠ ═ ╬ ¤ ð Ð Ê
// Ë) carry the numbers the PC gives the function and cursor keys.
class LetterAsKeyTest : public ReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(LetterAsKeyTest, IsRefusedAsACharacterByEveryReader) {
  const KeyCode letter = GetParam();
  // The first entry names std::pair so that the braces of the other two have a type to take; plain
  // braces alone could not be deduced.
  for (auto [kind, name] : {std::pair{Kind::kInteger, "integer"},
                            {Kind::kUnsigned, "unsigned"},
                            {Kind::kReal, "real"}}) {
    SCOPED_TRACE(name);
    // The cursor after "12", the letter, then Backspace: taken as Left, Right, Home,
    // End or Del, the letter would move the cursor or delete a digit first.
    Type({key::kRight, key::kRight, letter, kBack, kEnter});
    const ReadResult<double> r = Read(kind, 0, 99999, 12345, 5);
    EXPECT_TRUE(terminal.ScriptEmpty());
    // Right twice puts the cursor after 12 and Backspace takes the 2, leaving 1345. Had the letter
    // acted as Left, Backspace would have taken the 1, giving 2345; as Del, the 3 would have gone
    // too, giving 145.
    EXPECT_DOUBLE_EQ(r.value, 1345);
    EXPECT_FALSE(r.escaped);
  }
  EXPECT_EQ(terminal.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Cp850, LetterAsKeyTest, ::testing::Range(187, 212));

TEST_F(ReaderTest, PromptAndFieldStandAtTheirCellsInTheirColours) {
  NumberField field;
  field.prompt = "Nouvelle valeur : ";
  field.row = 13;
  field.col = 57;
  field.width = 2;
  field.prompt_attr = 0x0F;
  field.field_attr = 0x0B;
  // Dots under and behind the field: it must blank column 76, its second cell, and leave the one
  // on column 77.
  ui.screen.FastWrite("....", 13, 75, 0x07);
  Type({'1', '2', kEnter});
  ReadUnsigned(ui, field, 2, 13, 2);

  // This copy was taken before the 1 was handled, so the cursor is on the first cell. Reversing
  // 0x0B makes its colour the background without the bright bit, B to 3, and its black background
  // the foreground, which gives 0x30.
  const ScreenCells& first = terminal.screens_at_read[0];
  EXPECT_EQ(TextAt(first, 13, 57, 21), "Nouvelle valeur : 2 .");
  EXPECT_TRUE(testing::AttrsAre(ui.screen, 13, 57, 18, 0x0F));
  // The cursor cell shows the field colour reversed.
  EXPECT_EQ(testing::AttrAt(first, 13, 75), 0x30);
  EXPECT_EQ(testing::AttrAt(first, 13, 76), 0x0B);
  EXPECT_EQ(testing::AttrAt(first, 13, 77), 0x07);
  // After "1" the cursor stands on the second cell.
  EXPECT_EQ(testing::AttrAt(terminal.screens_at_read[1], 13, 75), 0x0B);
  EXPECT_EQ(testing::AttrAt(terminal.screens_at_read[1], 13, 76), 0x30);
  // Once the value is taken the field shows it without the cursor.
  EXPECT_EQ(TextAt(ui.screen, 13, 75, 3), "12.");
  EXPECT_TRUE(testing::AttrsAre(ui.screen, 13, 75, 2, 0x0B));
}

TEST_F(ReaderTest, RealFieldShowsTheStartValueWithItsDecimals) {
  NumberField field = Field(5);
  field.prompt = Cp("Borne inférieure : ");
  field.col = 32;
  Type({key::kEsc});
  ReadReal(ui, field, 0, 99998, 60000, 0);
  EXPECT_EQ(TextAt(terminal.screens_at_read[0], 12, 32, 24), "Borne inférieure : 60000");

  Type({key::kEsc});
  ReadReal(ui, field, 0, 99998, 2.25, 1);
  // 2.25 is exact in binary, and a printf that rounds halves to even would show 2.2; the field
  // shows 2.3 and fills its five cells with blanks. Entry 1 belongs to the second read, as each
  // takes a single key.
  EXPECT_EQ(TextAt(terminal.screens_at_read[1], 12, 51, 5), "2.3  ");
}

}  // namespace
}  // namespace taviro
