// Where printed bytes go: a file, a device or a pipe. Bytes go out as they stand; a
// failed write leaves an error that the next check collects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace taviro {

// What a write does while the printer takes no bytes (a pipe whose reader has stopped
// reading, a printer that is busy). The caller keeps its screen and keyboard alive here.
class PrinterWait {
 public:
  virtual ~PrinterWait() = default;
  // The printer takes nothing at the moment; `delivered` bytes of this write have gone
  // out so far. Waits a little and returns true to try again, or false to give up.
  virtual bool KeepWaiting(std::size_t delivered) = 0;
  // Long work is about to start without a key wait (a document drawn whole): what the
  // program has drawn is shown first.
  virtual void ShowScreen() {}
};

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Writes the bytes in order, as many as the printer takes, without ever blocking:
  // while it takes none, `wait` is asked whether to go on. Returns how many were
  // written; fewer than all leaves an error pending.
  virtual std::size_t Write(std::string_view bytes, PrinterWait& wait) = 0;
  // Takes back what the last write left, where the device can: a regular file is cut
  // back to its size before that write. False when the bytes stay where they went (a
  // pipe, a device) or the file could not be cut.
  virtual bool TakeBackLastWrite() = 0;
  // Returns whether an error is pending since the last call, and clears it.
  virtual bool TakeError() = 0;
  // Whether the document the next bytes join holds nothing yet: a file that is missing
  // or empty, a command not yet run for this report, a device not yet written to by this
  // program. The text destination puts no form feed there.
  virtual bool AtDocumentStart() const { return false; }
  // Why the last write failed, in French, naming the printer; empty when unknown.
  virtual std::string ErrorText() const { return {}; }
  // The end of a report: a printer that is a command ends its run here, waiting for it
  // without blocking as a write does (`wait` keeps the screen alive and may give up); a
  // file is closed, so that the next report opens it afresh. The French reason when that
  // failed (the command's exit status, or that it was stopped), else empty.
  virtual std::string Finish(PrinterWait& /*wait*/) { return {}; }
};

}  // namespace taviro
