// A printer that keeps every byte it accepts, and can be told to fail, to stop taking
// bytes part-way (and fail or stall there), and to take a failed write back as a file
// does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/processes/printer_device.hpp"

namespace taviro::testing {

// A wait that gives up at once: the write takes what the printer takes without waiting.
struct NoWait : PrinterWait {
  bool KeepWaiting(std::size_t) override { return false; }
};

class PrinterSink : public PrinterDevice {
 public:
  std::size_t Write(std::string_view data, PrinterWait& wait) override {
    last_write_start_ = bytes.size();
    if (failures_left > 0 || always_fail) {
      error_ = true;
      return 0;
    }
    std::size_t delivered = 0;
    while (delivered < data.size()) {
      if (room == 0) {
        // A stalled printer waits for room (a test gives it from a clock or key hook).
        if (stalls && wait.KeepWaiting(delivered)) continue;
        error_ = true;
        break;
      }
      const std::size_t n = std::min(room, data.size() - delivered);
      bytes.append(data.substr(delivered, n));
      delivered += n;
      if (room != kUnlimited) room -= n;
    }
    return delivered;
  }
  // Leaves an error pending when the sink is set to fail.
  void Write(std::string_view data) {
    NoWait no_wait;
    Write(data, no_wait);
  }
  bool TakeBackLastWrite() override {
    if (!takes_back) return false;
    bytes.resize(last_write_start_);
    return true;
  }
  bool AtDocumentStart() const override { return bytes.empty(); }
  bool TakeError() override {
    const bool had = error_;
    error_ = false;
    if (had && failures_left > 0) --failures_left;
    return had;
  }

  static constexpr std::size_t kUnlimited = std::string::npos;

  std::string bytes;
  bool always_fail = false;
  int failures_left = 0;  // the next pages that fail (counted at each error check)
  // The bytes the printer takes before it takes no more: then it fails, or, when it
  // stalls, waits until it has room again or the wait gives up.
  std::size_t room = kUnlimited;
  bool stalls = false;
  bool takes_back = false;  // a failed write can be taken back, as from a file

 private:
  bool error_ = false;
  std::size_t last_write_start_ = 0;
};

}  // namespace taviro::testing
