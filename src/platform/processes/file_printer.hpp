// The printer as a file (LPT1 in the current directory by default): opened for
// appending when the first bytes of a report go out and closed at its end, so that a
// file moved away or a link pointed at another printer meanwhile is taken at the next
// report; created when missing, never truncated but to take back a page it failed to
// print whole. A link to a printer device works the same way; a block device (a disk)
// is refused; a FIFO without a reader, or one whose reader has gone, is a printer error.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/processes/printer_device.hpp"
#include "platform/processes/printer_signals.hpp"

namespace taviro {

class FilePrinter : public PrinterDevice {
 public:
  explicit FilePrinter(std::string path, PrinterSignals signals = PrinterSignals::kEachWrite);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Opens the file if it is not open (again after a failure) and writes the bytes
  // without blocking. A failed open or write leaves an error; the next write opens the
  // file afresh.
  std::size_t Write(std::string_view bytes, PrinterWait& wait) override;
  bool TakeBackLastWrite() override;
  bool TakeError() override;
  bool AtDocumentStart() const override;
  std::string ErrorText() const override { return error_text_; }
  // Closes the file: the next report opens it afresh.
  std::string Finish(PrinterWait& wait) override;

 private:
  // The French reason when the file cannot be opened as a printer, else none.
  std::optional<std::string> Open();
  void Close();

  std::string path_;
  PrinterSignals signals_;
  int fd_ = -1;
  bool error_ = false;
  bool failed_ = false;     // the last write failed: the file is opened afresh
  bool wrote_ = false;      // some bytes went out since the start
  off_t size_before_ = -1;  // a regular file's size before the last write, else -1
  std::string error_text_;
};

}  // namespace taviro
