/*
 * Saves the process-wide actions for SIGPIPE and SIGXFSZ while ignoring both, then restores them
 * on destruction, so overlapping guards must end in reverse order.
 */
#include "platform/printer_signals.hpp"

namespace taviro {

PrinterSignalsIgnored::PrinterSignalsIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_pipe_);
  sigaction(SIGXFSZ, &ignore, &previous_size_);
}

PrinterSignalsIgnored::~PrinterSignalsIgnored() {
  sigaction(SIGPIPE, &previous_pipe_, nullptr);
  sigaction(SIGXFSZ, &previous_size_, nullptr);
}

}  // namespace taviro
