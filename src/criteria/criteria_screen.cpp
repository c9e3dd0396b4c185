#include "criteria/criteria_screen.hpp"

#include <algorithm>
#include <string>

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "textui/fatal_stop.hpp"
#include "textui/format.hpp"
#include "textui/menu.hpp"
#include "textui/pick.hpp"
#include "textui/reader.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// The value column beside the criteria menu: item code n is on row n + 2.
constexpr int kValueCol = 39;
constexpr int kValueWidth = 31;

std::string OuiNon(bool on) {
  return on ? "OUI" : "NON";
}

std::string ChosenNameText(const Selection& selection) {
  return selection.chosen_name.empty() ? Cp("indéfini") : DisplayName(selection.chosen_name);
}

std::string SexText(const Selection& selection) {
  return SexLabel(selection.sex);
}

std::string Bounds(int lo, int hi) {
  return std::to_string(lo) + ".." + std::to_string(hi);
}

constexpr IntervalCriterion kYearCriterion{5, kBirthYearBase, kBirthYearBase + 255, kBirthYearBase,
                                           4};
constexpr IntervalCriterion kCspCriterion{6, 1, 9, 0, 2};
constexpr IntervalCriterion kLevelCriterion{7, 1, 5, 0, 2};

// Both bounds, as typed.
std::string BoundsText(const Range& range, const IntervalCriterion& criterion) {
  return Bounds(range.lo + criterion.offset, range.hi + criterion.offset);
}

std::string RangeText(const Range& range, const IntervalCriterion& criterion) {
  return range.lo == range.hi ? std::to_string(range.lo + criterion.offset)
                              : BoundsText(range, criterion);
}

void WriteValue(Ui& ui, int code, std::string_view text, bool padded) {
  ui.screen.FastWrite(padded ? PadRight(text, kValueWidth) : std::string(text), code + 2, kValueCol,
                      ui.Attr(Colour::kEmphasis));
}

}  // namespace

void EditCriteria(const CriteriaContext& context) {
  Ui& ui = context.ui;
  const Selection& selection = context.selection;

  // On entry every interval shows both bounds, equal or not.
  WriteValue(ui, 1, OuiNon(selection.individual_switch), false);
  WriteValue(ui, 2, ChosenNameText(selection), false);
  WriteValue(ui, 3, OuiNon(selection.sample_switch), false);
  WriteValue(ui, 4, SexText(selection), false);
  WriteValue(ui, 5, BoundsText(selection.year, kYearCriterion), false);
  WriteValue(ui, 6, BoundsText(selection.csp, kCspCriterion), false);
  WriteValue(ui, 7, BoundsText(selection.level, kLevelCriterion), false);

  for (;;) {
    const HelpScope help(ui, MenuHelp());
    const MenuResult choice = context.criteria_menu.Choose(ui);
    if (choice.key == key::kEsc) break;
    if (choice.key == key::kEnter) EditCriterion(context, choice.code);
  }
  context.criteria_menu.Erase(ui, false);
  ui.screen.Clear();
}

void EditCriterion(const CriteriaContext& context, int code) {
  Ui& ui = context.ui;
  Selection& selection = context.selection;
  const std::vector<std::string>& roster_names = context.data.roster_names;
  std::string shown;
  switch (code) {
    case 1:
      selection.individual_switch = !selection.individual_switch;
      shown = OuiNon(selection.individual_switch);
      break;
    case 2: {
      const int k = PickName(context);
      if (k != 0 && static_cast<std::size_t>(k) <= roster_names.size()) {
        selection.chosen_name = NameOfRosterEntry(roster_names[static_cast<std::size_t>(k - 1)]);
      }
      shown = ChosenNameText(selection);
      break;
    }
    case 3:
      selection.sample_switch = !selection.sample_switch;
      shown = OuiNon(selection.sample_switch);
      break;
    case 4: {
      const HelpScope help(ui, MenuHelp());
      const MenuResult choice = context.sex_menu.Choose(ui);
      if (choice.key == key::kEnter && choice.code >= 1 && choice.code <= 3) {
        selection.sex = SexOfItem(choice.code);
      }
      context.sex_menu.Erase(ui, false);
      shown = SexText(selection);
      break;
    }
    case 5:
      shown = EditRange(context, selection.year, kYearCriterion);
      break;
    case 6:
      shown = EditRange(context, selection.csp, kCspCriterion);
      break;
    case 7:
      shown = EditRange(context, selection.level, kLevelCriterion);
      break;
    default:
      return;
  }
  WriteValue(ui, code, shown, true);
}

std::string EditRange(const CriteriaContext& context, Range& range,
                      const IntervalCriterion& criterion) {
  Ui& ui = context.ui;
  Menu& menu = context.value_or_interval_menu;
  const int base_row = criterion.base_row;
  const int highest = criterion.highest;
  const int offset = criterion.offset;
  menu.MoveBox(29, base_row + 3);
  const MenuResult choice = [&] {
    const HelpScope help(ui, MenuHelp());
    return menu.Choose(ui);
  }();
  if (choice.key == key::kEnter && (choice.code == 1 || choice.code == 2)) {
    // The prompts take columns 51 to 69; the field, one blank and the frame follow.
    const int right = 71 + criterion.digits;
    const WindowLayout layout = DialogLayout(ui, {49, base_row + 3, right, base_row + 5}, false);
    const WindowHandle window = OpenWindow(ui, layout, OutOfMemoryMessageDialog());
    auto frame = [&](int lo) {
      ui.screen.DrawFrame(layout.rect, ui.frame, ui.Attr(Colour::kFrame),
                          " " + Bounds(lo, highest) + " ", ui.Attr(Colour::kTitle));
    };
    frame(criterion.lowest);

    auto field = [&](const char* prompt) {
      return NumberField{Cp(prompt),       base_row + 4,           51,
                         criterion.digits, ui.Attr(Colour::kText), ui.Attr(Colour::kEmphasis)};
    };
    auto stored = [&](long typed) { return static_cast<std::uint8_t>(typed - offset); };
    const HelpScope number_help(ui, NumberHelp());
    if (choice.code == 1) {
      const ReadResult<long> value = ReadInteger(ui, field("Nouvelle valeur : "), criterion.lowest,
                                                 highest, range.lo + offset);
      if (!value.escaped) {
        range.lo = stored(value.value);
        range.hi = range.lo;
      }
    } else {
      const ReadResult<long> lower = ReadInteger(ui, field("Borne inférieure : "), criterion.lowest,
                                                 highest, range.lo + offset);
      if (!lower.escaped) {
        range.lo = stored(lower.value);
        frame(range.lo + offset);
        // Once the lower bound is taken, Esc cannot leave the upper one unset.
        const HelpScope upper_help(ui, UpperBoundHelp());
        ReadResult<long> upper;
        do {
          upper = ReadInteger(ui, field("Borne supérieure : "), range.lo + offset, highest,
                              range.hi + offset);
        } while (upper.escaped);
        range.hi = stored(upper.value);
      }
    }
    CloseWindow(ui, window);
  }
  const std::string shown = RangeText(range, criterion);
  menu.Erase(ui, false);
  return shown;
}

int PickName(const CriteriaContext& context) {
  Ui& ui = context.ui;
  const StudentData& data = context.data;
  const std::size_t count = std::min(data.count(), data.roster_names.size());
  if (count == 0) return 0;
  const HelpScope help(ui, NameListHelp());
  const PickResult result = Pick(ui, NamePick(ui, data.roster_names, count, {26, 5, 60, 14}), 1);
  if (!result.made) FatalStop(ui, OutOfMemoryMessage());
  return result.by_enter ? result.current : 0;
}

}  // namespace taviro
