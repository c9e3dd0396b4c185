// Help on F1: the help window and the help pages the commands share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textui/ui.hpp"

namespace taviro {

// Shows the page in a framed window over the screen until Esc or F1, then puts every
// cell, attribute and the current window back as they were. Other keys are ignored.
void ShowHelp(Ui& ui, const HelpPage& page);

// The pages of the places every command shares.
const HelpPage& MenuHelp();        // a menu of choices
const HelpPage& MarkMenuHelp();    // the OUI/NON marks of the automatic run's choices
const HelpPage& NameListHelp();    // the lists of names
const HelpPage& NumberHelp();      // a number reader
const HelpPage& UpperBoundHelp();  // the upper bound, which Esc cannot leave unset
const HelpPage& OuiNonHelp();      // a Oui/Non question
const HelpPage& PagerHelp();       // a report page held by the pager

// A page of the main menu's item: its text and help line, and the menu's keys. The
// lines point into `text` and `help`, which must outlive the page.
struct MenuItemHelp {
  std::string heading;
  std::vector<std::string_view> lines;
  HelpPage page;
};
void MakeMenuItemHelp(MenuItemHelp& out, std::string_view text, std::string_view help);

}  // namespace taviro
