// Where each part of a report begins, told to the printer (PrinterPort::BeginPart): the
// automatic run's description and students, and each report printed from the menus.
#pragma once

#include "report/printer_port.hpp"

namespace taviro {

struct App;

// Tells the printer. A part that goes to a printer of its own takes that printer's state
// (a new one's first page: the set-up string, a page eject); a part before it that could not be
// finished is a printer error (during the automatic run, one that a run with no screen
// stops at).
void BeginReportPart(App& app, const PartInfo& part);

// The part of a report printed from the menus: the chosen individual's, or the sample's
// when there is none.
PartInfo MenuReportPart(const App& app);

}  // namespace taviro
