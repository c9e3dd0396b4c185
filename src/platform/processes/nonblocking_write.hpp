// Writing to a printer without ever blocking: what a file, a FIFO or a command's pipe
// takes at once goes out; while it takes nothing, the wait decides whether to go on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/processes/printer_device.hpp"
#include "platform/processes/printer_signals.hpp"

namespace taviro {

struct WriteOutcome {
  std::size_t delivered = 0;
  bool complete = false;
  // Why it stopped short, in French: the system's reason, or that the printer takes
  // nothing (the wait gave up).
  std::string reason;
};

// Writes to a descriptor opened with O_NONBLOCK. SIGPIPE and SIGXFSZ are ignored
// meanwhile (here, or by the whole run's guard), so a reader that has gone or a file at
// its size limit is a failed write.
WriteOutcome WriteWithoutBlocking(int fd, std::string_view bytes, PrinterWait& wait,
                                  PrinterSignals signals);

}  // namespace taviro
