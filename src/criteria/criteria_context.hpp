// What the criteria screen and the filter commands work with.
#pragma once

#include "models/selection.hpp"
#include "models/student.hpp"

namespace taviro {

class Menu;
struct Ui;

struct CriteriaContext {
  Ui& ui;
  const StudentData& data;
  Selection& selection;
  Menu& main_menu;  // the filter commands close its innermost open submenu
  Menu& criteria_menu;
  Menu& sex_menu;
  Menu& value_or_interval_menu;
};

}  // namespace taviro
