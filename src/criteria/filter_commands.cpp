/*
 * Sets or removes the selection's filter, reports the result on the status line and closes the
 * innermost submenu of the main menu. ChangeFilter asks for the value in a window of its own; when
 * the field is escaped it keeps the old filter but still reports and closes the submenu.
 */
#include "criteria/filter_commands.hpp"

#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "models/sample.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/menu.hpp"
#include "textui/reader.hpp"
#include "textui/ui.hpp"

namespace taviro {

void ChangeFilter(const CriteriaContext& context) {
  Ui& ui = context.ui;
  Selection& selection = context.selection;

  WindowLayout layout = DialogLayout(ui, {55, 11, 78, 14});
  // This text is fixed while the reader takes kLowestFilter and kHighestFilter, so a change of
  // those bounds has to be made here too.
  layout.header = " 2..13 ";
  const WindowHandle window = OpenWindow(ui, layout, OutOfMemoryMessageDialog());

  unsigned long start = kLowestFilter;
  if (selection.filter == kNoFilter) {
    ui.screen.FastWrite(Cp("Pas de filtre."), 12, 57, ui.Attr(Colour::kEmphasis));
  } else {
    ui.screen.FastWrite(Cp("Valeur actuelle : "), 12, 57, ui.Attr(Colour::kText));
    ui.screen.FastWrite(std::to_string(selection.filter), 12, 75, ui.Attr(Colour::kEmphasis));
    start = static_cast<unsigned long>(selection.filter);
  }

  const NumberField field{Cp("Nouvelle valeur : "),  13, 57, 2, ui.Attr(Colour::kText),
                          ui.Attr(Colour::kEmphasis)};
  const HelpScope help(ui, NumberHelp());
  const ReadResult<unsigned long> read =
      ReadUnsigned(ui, field, kLowestFilter, kHighestFilter, start);
  if (!read.escaped) {
    selection.filter = static_cast<int>(read.value);
    // Comes after the new filter is stored, because BuildSample receives it through the selection.
    if (context.data.count() != 0 && selection.sample_switch) BuildSample(selection, context.data);
  }
  CloseWindow(ui, window);

  // Reads the stored filter, not the field, so after an escape this shows the value still in
  // force.
  if (selection.filter == kNoFilter) {
    FlashStatus(ui, Cp(" Pas de filtre."));
  } else {
    FlashStatus(ui, " Filtre = " + std::to_string(selection.filter) + ".");
  }
  context.main_menu.CloseInnermost(ui);
}

void RemoveFilter(const CriteriaContext& context) {
  context.selection.filter = kNoFilter;
  FlashStatus(context.ui, Cp(" Filtre enlevé."));
  context.main_menu.CloseInnermost(context.ui);
}

}  // namespace taviro
