#include "platform/processes/file_printer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/processes/nonblocking_write.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

FilePrinter::FilePrinter(std::string path, PrinterSignals signals)
    : path_(std::move(path)), signals_(signals) {}

FilePrinter::~FilePrinter() {
  Close();
}

std::optional<std::string> FilePrinter::Open() {
  // Opened, and written, without blocking: a FIFO nobody reads is a printer that is
  // not ready, and one whose reader stops reading must not freeze the program.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd_ < 0) return SystemErrorText(errno);
  // A link pointed at a disk since the start: its sectors are no printer's.
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && S_ISBLK(status.st_mode)) {
    Close();
    return std::string("est un périphérique bloc (un disque), qui serait écrasé");
  }
  return std::nullopt;
}

void FilePrinter::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::size_t FilePrinter::Write(std::string_view bytes, PrinterWait& wait) {
  // After a failure the printer is tried afresh: the link may point elsewhere now.
  if (std::exchange(failed_, false)) Close();
  size_before_ = -1;
  if (fd_ < 0) {
    if (const auto reason = Open()) {
      error_text_ = "« " + path_ + " » : " + *reason;
      error_ = failed_ = true;
      return 0;
    }
  }
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) size_before_ = status.st_size;

  const WriteOutcome outcome = WriteWithoutBlocking(fd_, bytes, wait, signals_);
  if (!outcome.complete) {
    // The printer is not ready, or the wait gave up.
    error_text_ = "« " + path_ + " » : " + outcome.reason;
    error_ = failed_ = true;
  }
  if (outcome.delivered > 0) wrote_ = true;
  return outcome.delivered;
}

bool FilePrinter::AtDocumentStart() const {
  struct stat status {};
  const int found = fd_ >= 0 ? ::fstat(fd_, &status) : ::stat(path_.c_str(), &status);
  if (found != 0) return errno == ENOENT;  // made afresh by the first write
  // A printer device or a FIFO holds no pages to look at: what this program sent it.
  if (!S_ISREG(status.st_mode)) return !wrote_;
  return status.st_size == 0;
}

bool FilePrinter::TakeBackLastWrite() {
  return fd_ >= 0 && size_before_ >= 0 && ::ftruncate(fd_, size_before_) == 0;
}

std::string FilePrinter::Finish(PrinterWait& /*wait*/) {
  Close();
  return {};
}

bool FilePrinter::TakeError() {
  return std::exchange(error_, false);
}

}  // namespace taviro
