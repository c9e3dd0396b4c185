// What a report reads and where its pages go: the students, the selection with its
// sample totals, the screen and the pager. Reports read the model and never change it.
#pragma once

#include "data/student.hpp"
#include "report/pager.hpp"
#include "sample/sample.hpp"
#include "sample/selection.hpp"

namespace taviro {

struct ReportContext : PageContext {
  const StudentData& data;
  const Selection& selection;

  // The chosen individual, or nullptr.
  const Student* Individual() const { return ChosenIndividual(selection, data); }
};

}  // namespace taviro
