/*
 * Sets or removes the filter, the number of tests a student must have done to enter the sample.
 * ChangeFilter reads the number in a small window and rebuilds the sample while that window is
 * still open; both commands end with a status message and close the innermost menu.
 */
#include "sample/filter_commands.hpp"

#include <string>

#include "app.hpp"
#include "sample/sample.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"
#include "textui/reader.hpp"

namespace taviro {

namespace {

constexpr int kLowestFilter = 2;
constexpr int kHighestFilter = 13;

}  // namespace

void ChangeFilter(App& app) {
  Ui& ui = app.ui;
  Selection& selection = app.selection;

  WindowLayout layout;
  layout.rect = {55, 11, 78, 14};
  layout.window_attr = ui.Colour(1);
  layout.frame_attr = ui.Colour(3);
  layout.header_attr = ui.Colour(4);
  layout.header = " 2..13 ";
  const WindowHandle window = OpenWindow(ui, layout, OutOfMemoryMessageDialog());

  unsigned long start = kLowestFilter;
  if (selection.filter == kNoFilter) {
    ui.screen.FastWrite(Cp("Pas de filtre."), 12, 57, ui.Colour(2));
  } else {
    ui.screen.FastWrite(Cp("Valeur actuelle : "), 12, 57, ui.Colour(1));
    // The label is 18 characters long and starts at column 57, so the value goes at 57 + 18 = 75.
    ui.screen.FastWrite(std::to_string(selection.filter), 12, 75, ui.Colour(2));
    start = static_cast<unsigned long>(selection.filter);
  }

  const NumberField field{Cp("Nouvelle valeur : "), 13, 57, 2, ui.Colour(1), ui.Colour(2)};
  const ReadResult<unsigned long> read =
      ReadUnsigned(ui, field, kLowestFilter, kHighestFilter, start);
  // Esc leaves the filter and the sample untouched; the message below then repeats the value still
  // in force.
  if (!read.escaped) {
    selection.filter = static_cast<int>(read.value);
    if (app.data.count() != 0 && selection.sample_switch) BuildSample(selection, app.data);
  }
  CloseWindow(ui, window);

  if (selection.filter == kNoFilter) {
    FlashStatus(ui, Cp(" Pas de filtre."));
  } else {
    FlashStatus(ui, " Filtre = " + std::to_string(selection.filter) + ".");
  }
  app.menus.main.CloseInnermost(ui);
}

void RemoveFilter(App& app) {
  app.selection.filter = kNoFilter;
  FlashStatus(app.ui, Cp(" Filtre enlevé."));
  app.menus.main.CloseInnermost(app.ui);
}

}  // namespace taviro
