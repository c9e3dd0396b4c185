/*
 * Builds the program's common dialogs from the window, menu and screen primitives, taking their
 * colours from the table in Ui. A question passes through three steps, which Ask chains:
 * ShowQuestion opens the window and writes the lines, ChooseAnswer works out where the two words
 * stand, and OuiNonChoice runs the key and mouse loop. BuildListMenu and NamePick only prepare a
 * menu or a request, which the caller then runs.
 */
#include "dialogs/dialogs.hpp"

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/help.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/format.hpp"
#include "textui/ui.hpp"

namespace taviro {

std::string OutOfMemoryMessage() {
  return Cp("Mémoire insuffisante.");
}
std::string OutOfMemoryMessageDialog() {
  return Cp("Mémoire insufisante.");
}

bool OuiNonChoice(Ui& ui, int row, int oui_col, int non_col) {
  const HelpScope help(ui, OuiNonHelp());
  const MouseScope mouse(ui, true);
  // Oui is current at the start, so Enter alone answers Oui.
  bool oui = true;
  for (;;) {
    // Only the attributes of the five cells change; the words must already be on the screen. Both
    // answers are recoloured on each turn, so the one just left loses its highlight.
    ui.screen.ChangeAttribute(5, row, oui_col,
                              ui.Attr(oui ? Colour::kChosenAnswer : Colour::kMessage));
    ui.screen.ChangeAttribute(5, row, non_col,
                              ui.Attr(oui ? Colour::kMessage : Colour::kChosenAnswer));
    const KeyCode k = ui.ReadKeyCode();
    if (k == key::kLeft || k == key::kRight) oui = !oui;
    if (k == key::kEnter) return oui;
    // The answer's own letter picks it; Esc answers Non.
    if (k == 'O' || k == 'o') return true;
    if (k == 'N' || k == 'n' || k == key::kEsc) return false;
    // A click on one of the five cells of an answer gives it.
    if (key::IsClick(k)) {
      const key::MouseEvent click = key::MouseOf(k);
      if (click.row == row && click.col >= oui_col && click.col < oui_col + 5) return true;
      if (click.row == row && click.col >= non_col && click.col < non_col + 5) return false;
    }
  }
}

void WriteStatus(Ui& ui, std::string_view text) {
  // Padding to the full width wipes whatever a longer message left on the row, and makes an empty
  // text blank it.
  ui.screen.FastWrite(PadRight(text, kScreenCols), kScreenRows, 1, ui.Attr(Colour::kText));
}

void FlashStatus(Ui& ui, std::string_view text) {
  WriteStatus(ui, text);
  ui.Delay(1000);
  WriteStatus(ui, "");
}

void BlankRow(Ui& ui, int row, Colour colour) {
  ui.screen.FastWrite(std::string(kScreenCols, ' '), row, 1, ui.Attr(colour));
}

WindowHandle OpenMessageWindow(Ui& ui, Rect rect) {
  WindowLayout layout;
  layout.rect = rect;
  layout.window_attr = layout.frame_attr = layout.header_attr = ui.Attr(Colour::kMessage);
  return OpenWindow(ui, layout, OutOfMemoryMessage());
}

WindowLayout DialogLayout(const Ui& ui, Rect rect, bool framed) {
  WindowLayout layout;
  layout.rect = rect;
  layout.framed = framed;
  layout.window_attr = ui.Attr(Colour::kText);
  layout.frame_attr = ui.Attr(Colour::kFrame);
  layout.header_attr = ui.Attr(Colour::kTitle);
  return layout;
}

WindowHandle ShowQuestion(Ui& ui, const Question& question) {
  const WindowHandle window = OpenMessageWindow(ui, question.rect);
  ui.screen.WindowWrite(Cp(question.first_line), 1, question.col, ui.Attr(Colour::kMessage));
  ui.screen.WindowWrite(Cp(question.second_line), 2, question.col, ui.Attr(Colour::kMessage));
  return window;
}

bool ChooseAnswer(Ui& ui, const Question& question) {
  // The five cells " Oui " and " Non " start one column before each word.
  const int line_start = question.rect.left + question.col;
  // Searched after conversion to CP850, where a character takes one byte, so that an offset is
  // also a number of columns. In UTF-8 an accent before the words would shift the cells.
  const std::string line = Cp(question.second_line);
  const auto cell = [&](std::string_view word) {
    return line_start + static_cast<int>(line.find(word)) - 1;
  };
  return OuiNonChoice(ui, question.rect.top + 2, cell("Oui"), cell("Non"));
}

bool Ask(Ui& ui, const Question& question) {
  const WindowHandle window = ShowQuestion(ui, question);
  const bool answer = ChooseAnswer(ui, question);
  CloseWindow(ui, window);
  return answer;
}

void BuildListMenu(Menu& menu, const ListMenu& list) {
  menu.OpenLevel(list.left, list.top, list.help_row, Orientation::kVertical, kMenuFrame);
  for (std::size_t i = 0; i < list.texts.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    // The position serves as both place and code, counted from 1. An item past the end of helps
    // gets an empty help line, so helps may be shorter than texts.
    menu.AddItem(Cp(list.texts[i]), pos, list.select_pos, pos,
                 i < list.helps.size() ? Cp(list.helps[i]) : "");
  }
  menu.CloseLevel();
  menu.Reset();
}

PickRequest NamePick(const Ui& ui, const std::vector<std::string>& names, std::size_t count,
                     Rect rect, std::string header) {
  PickRequest request;
  // The table is captured by reference: it must outlive the request, and it must hold at least
  // count names. Items are numbered from 1, so item 1 reads names[0].
  request.item_text = [&names](int i) {
    return " " + names[static_cast<std::size_t>(i - 1)] + " ";
  };
  request.count = static_cast<int>(count);
  request.rect = rect;
  request.framed = true;
  request.colours = {ui.Attr(Colour::kMenu), ui.Attr(Colour::kMenu), ui.Attr(Colour::kMenu),
                     ui.Attr(Colour::kCurrentItem)};
  request.header = std::move(header);
  request.search = true;
  return request;
}

}  // namespace taviro
