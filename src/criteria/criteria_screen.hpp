// The " Critères " command: the selection criteria screen, from the table of criteria
// (models/criteria).
#pragma once

#include "criteria/criteria_context.hpp"
#include "textui/menu.hpp"

namespace taviro {

// The criteria menu, an item per criterion, and the menus its criteria read with: the
// sex menu and the value-or-interval menu.
struct CriteriaMenus {
  Menu& criteria;
  Menu& sex;
  Menu& value_or_interval;
};
void BuildCriteriaMenus(const CriteriaMenus& menus, const MenuColours& colours);

// Edits the criteria until Esc. Whoever runs it chooses again afterwards (Reselect),
// changed or not.
void EditCriteria(const CriteriaContext& context);

}  // namespace taviro
