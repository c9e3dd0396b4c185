/*
 * Saves the process-wide actions of SIGPIPE and SIGXFSZ, ignores both signals, and restores what
 * it saved on destruction, so nested guards must end in reverse order.
 */
#include "platform/processes/printer_signals.hpp"

namespace taviro {

PrinterSignalsIgnored::PrinterSignalsIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_pipe_);
  sigaction(SIGXFSZ, &ignore, &previous_size_);
}

void SetDefaultPrinterSignals(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = 0;
  posix_spawnattr_getflags(&attributes, &flags);
  // Setting flags replaces the whole set, hence the read first; without POSIX_SPAWN_SETSIGDEF the
  // spawn would disregard the signals chosen above.
  posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF));
}

PrinterSignalsIgnored::~PrinterSignalsIgnored() {
  sigaction(SIGPIPE, &previous_pipe_, nullptr);
  sigaction(SIGXFSZ, &previous_size_, nullptr);
}

}  // namespace taviro
