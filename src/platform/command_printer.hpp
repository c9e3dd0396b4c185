// The printer as a command line of the user's own (--printer='|lp -d bureau'), run by
// /bin/sh -c once a report: its standard input takes the bytes, written without ever
// blocking; the run ends with the report, and a non-zero exit status is a printer
// error. Its output goes nowhere, so that it cannot spoil the screen.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/printer_device.hpp"
#include "platform/printer_signals.hpp"

namespace taviro {

class CommandPrinter : public PrinterDevice {
 public:
  explicit CommandPrinter(std::string command, PrinterSignals signals = PrinterSignals::kEachWrite);
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  // Starts the command at the first bytes of a report.
  std::size_t Write(std::string_view bytes, PrinterWait& wait) override;
  // Bytes sent to a command stay sent.
  bool TakeBackLastWrite() override { return false; }
  bool TakeError() override;
  std::string ErrorText() const override { return error_text_; }
  // Closes the command's input and waits for it to end.
  std::string Finish() override;

 private:
  bool Start();

  std::string command_;
  PrinterSignals signals_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool error_ = false;
  std::string error_text_;
};

}  // namespace taviro
