// Where printed bytes go: a file, a device or a pipe. Bytes go out as they stand; a
// failed write leaves an error that the next check collects.
#pragma once

#include <string_view>

namespace taviro {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Writes the bytes and pushes them out; a failure is remembered.
  virtual void Write(std::string_view bytes) = 0;
  // Returns whether an error is pending since the last call, and clears it.
  virtual bool TakeError() = 0;
};

}  // namespace taviro
