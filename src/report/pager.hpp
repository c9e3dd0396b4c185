// Every report page ends with the pager: it holds the page on the screen, prints it on
// Enter (at once during an unattended run) and clears the current window.
#pragma once

#include <string>

#include "report/printer_port.hpp"
#include "report/printer_settings.hpp"

namespace taviro {

struct Ui;

// A run that prints its pages without waiting for a key (the automatic run).
class UnattendedRun {
 public:
  virtual ~UnattendedRun() = default;
  // True once the user asked the run to stop: no further page, nor a retry, is printed.
  virtual bool StopRequested(Ui& ui) = 0;
  // A page went to the printer.
  virtual void PagePrinted(Ui& ui) = 0;
  // The printer refused a page or a document, for that cause (French, may be empty). A
  // run that stops at a printer fault asks to stop here; else the page is tried again.
  virtual void PrintFailed(const std::string& /*cause*/) {}
};

// What the pager works with.
struct PageContext {
  Ui& ui;
  PrinterPort& port;
  PrinterState& printer;
  UnattendedRun* unattended = nullptr;  // set while pages print without a key
};

void Pager(const PageContext& pages);
// Sends the screen to the printer; false (after the error window) when it failed. A
// printer that takes nothing for 30 s, or Esc while it takes nothing, is a failure.
bool PagePrint(const PageContext& pages);
// The printer error window for one second, with the cause below it when there is one.
void ShowPrinterError(Ui& ui, const std::string& cause);
// A printer's failure: told to the run that prints without a key, if one does, then shown
// in the error window.
void ReportPrinterFault(Ui& ui, UnattendedRun* unattended, const std::string& cause);

}  // namespace taviro
