// A printer that goes away while it is written to (a pipe whose reader has ended, a
// file at the size limit) raises a signal that would end the program with the
// terminal still in raw mode. While one of these guards lives those signals are
// ignored, so the write fails with an error the caller reports.
#pragma once

#include <signal.h>
#include <spawn.h>

namespace taviro {

// Who ignores those signals while a printer device writes.
enum class PrinterSignals {
  kEachWrite,  // the device itself, around each write: a device used on its own
  kWholeRun,   // whoever set the printer up, once, with a guard held for the whole run
};

class PrinterSignalsIgnored {
 public:
  PrinterSignalsIgnored();
  ~PrinterSignalsIgnored();
  PrinterSignalsIgnored(const PrinterSignalsIgnored&) = delete;
  PrinterSignalsIgnored& operator=(const PrinterSignalsIgnored&) = delete;

 private:
  struct sigaction previous_pipe_ {};
  struct sigaction previous_size_ {};
};

// A program started while the signals are ignored would inherit that: its spawn
// attributes give it their default actions back.
void SetDefaultPrinterSignals(posix_spawnattr_t& attributes);

}  // namespace taviro
