// The result tables of the seven series.
#pragma once

#include "models/student.hpp"

namespace taviro {

struct ReportContext;

void ShowTableT(const ReportContext& report);
void ShowTableA(const ReportContext& report);
void ShowTableB(const ReportContext& report);
void ShowTableC(const ReportContext& report);
void ShowTableD(const ReportContext& report);
void ShowTableE(const ReportContext& report);
void ShowTableF(const ReportContext& report);
// The table of a series.
void ShowTable(const ReportContext& report, Series series);

}  // namespace taviro
