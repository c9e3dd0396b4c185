/*
 * Sends bytes through a non-blocking descriptor, going on from where each partial write stopped.
 * When the descriptor takes nothing, the caller's wait and a poll alternate until it is ready or
 * the wait gives up. Empty input completes without a write.
 */
#include "platform/processes/nonblocking_write.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

// Waits until the descriptor takes bytes again; false when the wait gave up.
bool WaitUntilWritable(int fd, std::size_t delivered, PrinterWait& wait) {
  for (;;) {
    if (!wait.KeepWaiting(delivered)) return false;
    pollfd ready{fd, POLLOUT, 0};
    // The zero timeout only looks; the pause between tries is left to KeepWaiting.
    const int polled = ::poll(&ready, 1, 0);
    // Writable, or an error that the next write reports.
    if (polled > 0) return true;
    if (polled < 0 && errno != EINTR) return false;
  }
}

}  // namespace

WriteOutcome WriteWithoutBlocking(int fd, std::string_view bytes, PrinterWait& wait,
                                  PrinterSignals signals) {
  std::optional<PrinterSignalsIgnored> ignored;
  if (signals == PrinterSignals::kEachWrite) ignored.emplace();
  WriteOutcome outcome;
  while (outcome.delivered < bytes.size()) {
    const ssize_t written =
        ::write(fd, bytes.data() + outcome.delivered, bytes.size() - outcome.delivered);
    if (written > 0) {
      // If 4096 of 10000 bytes went out, the next write asks for 5904 from offset 4096.
      outcome.delivered += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitUntilWritable(fd, outcome.delivered, wait)) continue;
      outcome.reason = "ne prend pas les pages";
    } else {
      // A write that returns 0 sets no errno, so EIO is reported.
      outcome.reason = SystemErrorText(written < 0 ? errno : EIO);
    }
    return outcome;
  }
  outcome.complete = true;
  return outcome;
}

}  // namespace taviro
