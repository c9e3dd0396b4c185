// The program's own dialogs, in its colours and words: row-25 messages, message and
// question windows with the Oui/Non choice, the dialog window layout, the name list
// window and the texts of the fatal stop. Every command uses them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/colours.hpp"
#include "textui/menu.hpp"
#include "textui/pick.hpp"
#include "textui/screen.hpp"
#include "textui/window.hpp"

namespace taviro {

struct Ui;

// The message texts (CP850) of the fatal stop.
std::string OutOfMemoryMessage();        // "Mémoire insuffisante."
std::string OutOfMemoryMessageDialog();  // "Mémoire insufisante." (interval, filter, scale)

// " Oui " from oui_col and " Non " from non_col on the row: the chosen one in the chosen
// answer's colour, the other in the message colour; Left and Right switch, Enter ends. O (or o)
// picks Oui, N (or n) and Esc pick Non. True for Oui.
bool OuiNonChoice(Ui& ui, int row, int oui_col, int non_col);

// Writes the text padded with blanks to 80 characters on row 25 in the text colour.
void WriteStatus(Ui& ui, std::string_view text);
// The same, then one second, then row 25 blank again.
void FlashStatus(Ui& ui, std::string_view text);

// Fills a screen row with blanks in the colour.
void BlankRow(Ui& ui, int row, Colour colour);

// A framed message or confirmation window, all in the message colour; ends the program with
// "Mémoire insuffisante." when it cannot be made.
WindowHandle OpenMessageWindow(Ui& ui, Rect rect);

// A dialog window: the interior in the text colour, the frame and the header in theirs.
WindowLayout DialogLayout(const Ui& ui, Rect rect, bool framed = true);

// A confirmation: a message window of two interior rows holding the two lines (UTF-8)
// from interior column `col`; the second line holds "Oui" and "Non", where the choice
// is made.
struct Question {
  Rect rect;
  int col = 1;
  std::string_view first_line;
  std::string_view second_line;
};

// Opens the window of the question with its lines; the caller closes it.
WindowHandle ShowQuestion(Ui& ui, const Question& question);
// The Oui/Non choice on the second line of a question on the screen.
bool ChooseAnswer(Ui& ui, const Question& question);
// Shows the question, takes the answer and closes the window again.
bool Ask(Ui& ui, const Question& question);

// The program's list menus: one vertical level in the menu frame from (left, top), an
// item per text (UTF-8), the codes equal to the display positions, each help line
// (UTF-8) on the help row, the first item current.
struct ListMenu {
  int left;
  int top;
  int help_row;  // 0: none
  std::span<const std::string_view> texts;
  int select_pos;  // the same for every item; 0: no select letter
  std::span<const std::string_view> helps = {};
};
void BuildListMenu(Menu& menu, const ListMenu& list);

// The name list window: framed, in the menu's colours with the current name in the
// current item's, each name between blanks, with the search by typed characters. Names 1
// to count of the table.
PickRequest NamePick(const Ui& ui, const std::vector<std::string>& names, std::size_t count,
                     Rect rect, std::string header = {});

}  // namespace taviro
