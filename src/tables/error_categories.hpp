// The series C error category page: the chosen individual's total number of errors and
// the share of each kind of error.
#pragma once

#include "models/student.hpp"

namespace taviro {

struct ReportContext;

// Draws the page of the student's series C block and hands it to the pager.
void ShowErrorCategories(const ReportContext& report, const Student& student,
                         const SeriesCBlock& block);

}  // namespace taviro
