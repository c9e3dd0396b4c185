/*
 * Shows the names of all students entered, or of those in the sample, in a list the user can move
 * through. Both commands fill a NameList and pass it to ShowNameList, which writes the count on
 * the status line and runs the pick loop, or shows a short message when there is nobody to list.
 */
#include "shell/lists.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "shell/app.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/pick.hpp"

namespace taviro {

namespace {

// Keeps a reference to the names, so the vector must live until ShowNameList returns. Only the
// first count names are listed.
struct NameList {
  const std::vector<std::string>& names;
  std::size_t count;
  const char* empty_message;
  const char* count_message;
  const char* header;
};

void ShowNameList(App& app, const NameList& list) {
  Ui& ui = app.ui;
  app.menus.main.CloseInnermost(ui);
  // An empty list never reaches Pick: the message stays for a second, then the command ends.
  if (list.count == 0) {
    WriteStatus(ui, Cp(list.empty_message));
    ui.Delay(1000);
    return;
  }
  WriteStatus(ui, Cp(list.count_message) + std::to_string(list.count));

  const PickRequest request =
      NamePick(ui, list.names, list.count, {16, 8, 50, 17}, Cp(list.header));

  const HelpScope help(ui, NameListHelp());
  int current = 1;
  int first = 1;
  for (;;) {
    // Each Enter starts Pick again from the current name and first position it returned.
    const PickResult result = Pick(ui, request, current, first);
    if (!result.made) FatalStop(ui, OutOfMemoryMessage());
    current = result.current;
    first = result.first;
    // Enter leaves the list on the screen, with the same name current.
    if (!result.by_enter) return;
  }
}

}  // namespace

void ListAllNames(App& app) {
  ShowNameList(app, {app.data.roster_names, app.data.count(), " Pas d'élève entré.",
                     " Nombre d'élèves entrés : ", " Totalité "});
}

void ListSampleNames(App& app) {
  const Selection& selection = app.selection;
  // The smaller of the two keeps the copied range below inside the vector.
  const std::size_t count =
      std::min<std::size_t>(selection.sample_count, selection.sample_names.size());
  // A sorted copy: the sample keeps its admission order. Byte order: std::string
  // compares its characters as unsigned values.
  std::vector<std::string> names(
      selection.sample_names.begin(),
      selection.sample_names.begin() + static_cast<std::ptrdiff_t>(count));
  std::sort(names.begin(), names.end());
  ShowNameList(app, {names, count, " Echantillon vide.",
                     " Nombre d'élèves dans l'échantillon : ", " Echantillon "});
}

}  // namespace taviro
