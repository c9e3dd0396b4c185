// The printer as a file (LPT1 in the current directory by default): opened for
// appending when the first bytes go out, created when missing, never truncated. A link
// to a printer device works the same way; a FIFO without a reader, or one whose reader
// has gone, is a printer error.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer_device.hpp"

namespace taviro {

class FilePrinter : public PrinterDevice {
 public:
  explicit FilePrinter(std::string path);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Opens the file if it is not open (again after a failure) and writes every byte.
  // A failed open or write leaves an error and closes the file.
  void Write(std::string_view bytes) override;
  bool TakeError() override;

 private:
  void Close();

  std::string path_;
  int fd_ = -1;
  bool error_ = false;
};

}  // namespace taviro
