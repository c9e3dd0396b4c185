#include "platform/file_printer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/printer_signals.hpp"

namespace taviro {

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

FilePrinter::~FilePrinter() {
  Close();
}

void FilePrinter::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FilePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    // Opened without blocking: a FIFO nobody reads would otherwise hang the program,
    // and is a printer that is not ready. The writes then block as a printer does.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
      error_ = true;
      return;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
      error_ = true;
      Close();
      return;
    }
  }
  const PrinterSignalsIgnored ignored;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // The printer is not ready: report it, and try the file afresh next time.
      error_ = true;
      Close();
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool FilePrinter::TakeError() {
  return std::exchange(error_, false);
}

}  // namespace taviro
