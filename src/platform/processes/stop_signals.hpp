// SIGINT and SIGTERM asking a run with no screen to stop. While a StopSignals lives,
// those signals only set a flag, which the run reads after each page: it then ends the
// document it is writing and the program ends with 128 + the signal. Files held by
// RemovedOnSignal are left to be finished too.
#pragma once

namespace taviro {

class StopSignals {
 public:
  StopSignals();
  // Gives the signals their earlier actions back.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first of those signals received (SIGINT or SIGTERM), or 0.
  int Received() const;

  // Whether a StopSignals lives and catches the signal: it then ends nothing at once.
  static bool Defers(int signal_number);
};

}  // namespace taviro
