// A printer that keeps every byte it accepts, and can be told to fail.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer_device.hpp"

namespace taviro::testing {

class PrinterSink : public PrinterDevice {
 public:
  void Write(std::string_view data) override {
    if (failures_left > 0 || always_fail) {
      error_ = true;
      return;
    }
    bytes.append(data);
  }
  bool TakeError() override {
    const bool had = error_;
    error_ = false;
    if (had && failures_left > 0) --failures_left;
    return had;
  }

  std::string bytes;
  bool always_fail = false;
  int failures_left = 0;  // the next pages that fail (counted at each error check)

 private:
  bool error_ = false;
};

}  // namespace taviro::testing
