/*
 * Announces a part to the printer port, lets the port's answer update the set-up and eject flags,
 * and reports a fault only when the answer carries a cause.
 */
#include "shell/report_parts.hpp"

#include "report/pager.hpp"
#include "report/stalled_printer_wait.hpp"
#include "shell/app.hpp"

namespace taviro {

void BeginReportPart(App& app, const PartInfo& part) {
  // Null outside the automatic run; both the wait and the fault report receive it.
  UnattendedRun* const unattended = app.automatic_run.running ? &app.automatic_run : nullptr;
  StalledPrinterWait wait(app.ui, unattended);
  const PartStart start = app.printer_port.BeginPart(part, wait);
  FollowPartStart(start, app.printer.setup_pending, app.printer.eject_toggle);
  if (start.cause.empty()) return;
  ReportPrinterFault(app.ui, unattended, start.cause);
}

PartInfo MenuReportPart(const App& app) {
  if (const Student* individual = app.Individual()) return {PartKind::kStudent, individual->name};
  return {PartKind::kDescription, {}};
}

}  // namespace taviro
