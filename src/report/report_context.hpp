// What a report reads and where its pages go: the students, the selection with its
// sample totals, the screen and the pager. Reports read the model and never change it.
#pragma once

#include "models/sample.hpp"
#include "models/selection.hpp"
#include "models/student.hpp"
#include "report/pager.hpp"

namespace taviro {

struct ReportContext : PageContext {
  const StudentData& data;
  const Selection& selection;

  // The chosen individual, or nullptr.
  const Student* Individual() const { return ChosenIndividual(selection, data); }
};

}  // namespace taviro
