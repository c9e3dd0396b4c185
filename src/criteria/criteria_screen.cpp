#include "criteria/criteria_screen.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "models/criteria.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/format.hpp"
#include "textui/menu.hpp"
#include "textui/pick.hpp"
#include "textui/reader.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// The criteria menu; each criterion's value stands on its item's row, two columns
// right of the menu's box, and what reads a new value opens one row below the item.
constexpr int kMenuLeft = 12;
constexpr int kMenuTop = 2;
constexpr int kValueWidth = 31;
constexpr int kChoiceLeft = 29;  // the sex menu and the value-or-interval menu
constexpr int kNamePickLeft = 26;
constexpr int kNamePickRight = 60;
constexpr int kNamePickRows = 10;  // frame included
constexpr int kIntervalLeft = 49;  // the window of the bounds

// The value-or-interval menu's items.
enum class RangeChoice { kValue = 1, kInterval = 2 };
constexpr std::string_view kRangeChoices[] = {"Valeur simple", "Intervalle"};

std::string OuiNon(bool on) {
  return on ? "OUI" : "NON";
}

std::string ChosenNameText(const Selection& selection) {
  return selection.chosen_name.empty() ? Cp("indéfini") : DisplayName(selection.chosen_name);
}

// The criterion's value beside its item; on entry every interval shows both bounds,
// equal or not, and after a change a single value alone.
std::string ValueText(const Criterion& criterion, const Selection& selection, bool on_entry) {
  switch (criterion.kind) {
    case CriterionKind::kSwitch:
      return OuiNon(selection.*criterion.switch_on);
    case CriterionKind::kName:
      return ChosenNameText(selection);
    case CriterionKind::kSex:
      return SexLabel(selection.sex);
    case CriterionKind::kInterval: {
      const Range& range = selection.*criterion.interval.range;
      return on_entry ? BoundsText(range, criterion.interval)
                      : RangeText(range, criterion.interval);
    }
  }
  return {};
}

int ItemRow(const CriteriaContext& context, const Criterion& criterion) {
  return context.criteria_menu.ItemRow(ItemOfCriterion(criterion));
}

void WriteValue(const CriteriaContext& context, const Criterion& criterion, bool padded) {
  Ui& ui = context.ui;
  const std::string text = ValueText(criterion, context.selection, !padded);
  const int col = context.criteria_menu.LevelBox(0).right + 2;
  ui.screen.FastWrite(padded ? PadRight(text, kValueWidth) : text, ItemRow(context, criterion), col,
                      ui.Attr(Colour::kEmphasis));
}

// A choice in one of the criteria's own menus, opened one row below the item.
MenuResult ChooseBelow(const CriteriaContext& context, Menu& menu, int item_row) {
  menu.MoveBox(kChoiceLeft, item_row + 1);
  const HelpScope help(context.ui, MenuHelp());
  return menu.Choose(context.ui);
}

// Roster name table entry number (1-based), or 0.
int PickName(const CriteriaContext& context, int item_row) {
  Ui& ui = context.ui;
  const StudentData& data = context.data;
  const std::size_t count = std::min(data.count(), data.roster_names.size());
  if (count == 0) return 0;
  const Rect rect{kNamePickLeft, item_row + 1, kNamePickRight, item_row + kNamePickRows};
  const HelpScope help(ui, NameListHelp());
  const PickResult result = Pick(ui, NamePick(ui, data.roster_names, count, rect), 1);
  if (!result.made) FatalStop(ui, OutOfMemoryMessage());
  return result.by_enter ? result.current : 0;
}

void PickChosenName(const CriteriaContext& context, int item_row) {
  const std::vector<std::string>& roster_names = context.data.roster_names;
  const int k = PickName(context, item_row);
  if (k != 0 && static_cast<std::size_t>(k) <= roster_names.size()) {
    context.selection.chosen_name =
        NameOfRosterEntry(roster_names[static_cast<std::size_t>(k - 1)]);
  }
}

void ChooseSex(const CriteriaContext& context, int item_row) {
  const MenuResult choice = ChooseBelow(context, context.sex_menu, item_row);
  if (choice.key == key::kEnter && choice.code >= 1 &&
      choice.code <= static_cast<int>(std::size(kSexChoices))) {
    context.selection.sex = SexOfItem(choice.code);
  }
  context.sex_menu.Erase(context.ui, false);
}

// Reads a single value, or both bounds, in a window below the item whose frame shows the
// bounds allowed.
void ReadBounds(const CriteriaContext& context, const IntervalCriterion& criterion, int item_row,
                RangeChoice choice) {
  Ui& ui = context.ui;
  Range& range = context.selection.*criterion.range;
  const int offset = criterion.offset;
  const int highest = criterion.highest;
  // The prompts take columns 51 to 69; the field, one blank and the frame follow.
  const int right = 71 + criterion.digits;
  const WindowLayout layout =
      DialogLayout(ui, {kIntervalLeft, item_row + 1, right, item_row + 3}, false);
  const WindowHandle window = OpenWindow(ui, layout, OutOfMemoryMessageDialog());
  auto frame = [&](int lo) {
    ui.screen.DrawFrame(layout.rect, ui.frame, ui.Attr(Colour::kFrame),
                        " " + std::to_string(lo) + ".." + std::to_string(highest) + " ",
                        ui.Attr(Colour::kTitle));
  };
  frame(criterion.lowest);

  auto field = [&](const char* prompt) {
    return NumberField{Cp(prompt),       item_row + 2,           kIntervalLeft + 2,
                       criterion.digits, ui.Attr(Colour::kText), ui.Attr(Colour::kEmphasis)};
  };
  const HelpScope number_help(ui, NumberHelp());
  if (choice == RangeChoice::kValue) {
    const ReadResult<long> value =
        ReadInteger(ui, field("Nouvelle valeur : "), criterion.lowest, highest, range.lo + offset);
    if (!value.escaped) range.lo = range.hi = StoredBound(criterion, value.value);
  } else {
    const ReadResult<long> lower =
        ReadInteger(ui, field("Borne inférieure : "), criterion.lowest, highest, range.lo + offset);
    if (!lower.escaped) {
      range.lo = StoredBound(criterion, lower.value);
      frame(range.lo + offset);
      // Once the lower bound is taken, Esc cannot leave the upper one unset.
      const HelpScope upper_help(ui, UpperBoundHelp());
      ReadResult<long> upper;
      do {
        upper = ReadInteger(ui, field("Borne supérieure : "), range.lo + offset, highest,
                            range.hi + offset);
      } while (upper.escaped);
      range.hi = StoredBound(criterion, upper.value);
    }
  }
  CloseWindow(ui, window);
}

void EditRange(const CriteriaContext& context, const IntervalCriterion& criterion, int item_row) {
  Menu& menu = context.value_or_interval_menu;
  const MenuResult choice = ChooseBelow(context, menu, item_row);
  if (choice.key == key::kEnter && (choice.code == static_cast<int>(RangeChoice::kValue) ||
                                    choice.code == static_cast<int>(RangeChoice::kInterval))) {
    ReadBounds(context, criterion, item_row, static_cast<RangeChoice>(choice.code));
  }
  menu.Erase(context.ui, false);
}

// Reads a new value of the criterion, as its kind reads it, and shows it.
void EditCriterion(const CriteriaContext& context, const Criterion& criterion) {
  const int row = ItemRow(context, criterion);
  switch (criterion.kind) {
    case CriterionKind::kSwitch:
      context.selection.*criterion.switch_on = !(context.selection.*criterion.switch_on);
      break;
    case CriterionKind::kName:
      PickChosenName(context, row);
      break;
    case CriterionKind::kSex:
      ChooseSex(context, row);
      break;
    case CriterionKind::kInterval:
      EditRange(context, criterion.interval, row);
      break;
  }
  WriteValue(context, criterion, true);
}

}  // namespace

void BuildCriteriaMenus(const CriteriaMenus& menus, const MenuColours& colours) {
  std::vector<std::string_view> texts;
  for (const Criterion& criterion : kCriteria) texts.push_back(criterion.text);
  menus.criteria = Menu({}, colours);
  BuildListMenu(menus.criteria, {kMenuLeft, kMenuTop, 0, texts, 0});

  // Where they first open: below the items they read.
  auto row_below = [&](CriterionKind kind) {
    for (const Criterion& criterion : kCriteria) {
      if (criterion.kind == kind) return menus.criteria.ItemRow(ItemOfCriterion(criterion)) + 1;
    }
    return kMenuTop;
  };
  std::vector<std::string_view> sexes;
  for (const SexChoice& choice : kSexChoices) sexes.push_back(choice.menu_text);
  menus.sex = Menu({}, colours);
  BuildListMenu(menus.sex, {kChoiceLeft, row_below(CriterionKind::kSex), 0, sexes, 1});
  menus.value_or_interval = Menu({}, colours);
  BuildListMenu(menus.value_or_interval,
                {kChoiceLeft, row_below(CriterionKind::kInterval), 0, kRangeChoices, 1});
}

void EditCriteria(const CriteriaContext& context) {
  Ui& ui = context.ui;
  for (const Criterion& criterion : kCriteria) WriteValue(context, criterion, false);
  for (;;) {
    const HelpScope help(ui, MenuHelp());
    const MenuResult choice = context.criteria_menu.Choose(ui);
    if (choice.key == key::kEsc) break;
    const Criterion* criterion = CriterionOfItem(choice.code);
    if (choice.key == key::kEnter && criterion != nullptr) EditCriterion(context, *criterion);
  }
  context.criteria_menu.Erase(ui, false);
  ui.screen.Clear();
}

}  // namespace taviro
