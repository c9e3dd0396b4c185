// A printer that goes away while it is written to (a pipe whose reader has ended, a
// file at the size limit) raises a signal that would end the program with the
// terminal still in raw mode. While one of these guards lives those signals are
// ignored, so the write fails with an error the caller reports.
#pragma once

#include <signal.h>

namespace taviro {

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

}  // namespace taviro
