// The program's ten colours, named by what they paint, and their values in the colour
// set and the monochrome set: the one place that numbers them.
#pragma once

#include <cstdint>

#include "textui/ui.hpp"

namespace taviro {

// An entry of the colour table (textui/ui.hpp), as Ui::Attr reads it.
enum class Colour : std::uint8_t {
  // Normal text: the cleared screen, window interiors, the help line, messages on row 25,
  // blanked rows, labels, table cells, the sample's bars.
  kText = 1,
  // Emphasised text: values beside their labels, column titles, the OUI/NON marks, the
  // start-up subtitles, the typed digits of a number field, the individual's bars.
  kEmphasis = 2,
  // The frame of the main window and of the dialogs (criteria, loading, filter, scales).
  kFrame = 3,
  // The header of those windows; the titles of the sample description and the card.
  kTitle = 4,
  // The current item of a menu, the current line of a pick list.
  kCurrentItem = 5,
  // The select letters of menu items.
  kSelectLetter = 6,
  // The pager's " <suite> " mark.
  kPagerMark = 7,
  // Menu frames and bodies, the menu bar's row, the pick lists' windows.
  kMenu = 8,
  // Message and question windows, the help window, and the headings that stand on the
  // same ground on report pages (the series, the names, ECHANTILLON).
  kMessage = 9,
  // The chosen answer of an Oui/Non choice.
  kChosenAnswer = 10,
};
static_assert(static_cast<std::size_t>(Colour::kChosenAnswer) < kColourTableSize);

// Attributes that keep their value whatever the colour table holds, in colour and
// monochrome alike: the frames of the result tables and of the error page (light grey on
// black), and the charts' title, plan range, value labels and axis (white on black).
inline constexpr std::uint8_t kTableFrameAttr = 0x07;
inline constexpr std::uint8_t kChartTextAttr = 0x0F;

// Fills the colour table from the colour set, or the monochrome set on a monochrome
// terminal.
void SetColourTable(Ui& ui);

}  // namespace taviro
