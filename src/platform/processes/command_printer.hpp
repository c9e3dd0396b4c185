// The printer as a command line of the user's own (--printer='|lp -d bureau'), run by
// /bin/sh -c once a report: its standard input takes the bytes, written without ever
// blocking; the run ends with the report, and a non-zero exit status is a printer
// error. Its output goes nowhere, so that it cannot spoil the screen. It runs in a
// process group of its own, so that a command that never ends is ended with whatever it
// started, and the program is never held waiting for it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/processes/printer_device.hpp"
#include "platform/processes/printer_signals.hpp"

namespace taviro {

class CommandPrinter : public PrinterDevice {
 public:
  // How long a command asked to end (SIGTERM) has before it is killed (SIGKILL).
  static constexpr int kGraceMs = 1000;

  explicit CommandPrinter(std::string command, PrinterSignals signals = PrinterSignals::kEachWrite);
  // A command still running has the grace to end once its input is closed, then is
  // ended.
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  // Starts the command at the first bytes of a report.
  std::size_t Write(std::string_view bytes, PrinterWait& wait) override;
  // Bytes sent to a command stay sent.
  bool TakeBackLastWrite() override { return false; }
  bool TakeError() override;
  // Each report runs the command afresh: its first page opens a document.
  bool AtDocumentStart() const override { return pid_ < 0; }
  std::string ErrorText() const override { return error_text_; }
  // Closes the command's input and waits for it to end, looking at it every 50 ms
  // between the wait's own looks (screen, Esc). When the wait gives up (Esc, or 30 s)
  // the command's process group is sent SIGTERM, then SIGKILL after the grace.
  std::string Finish(PrinterWait& wait) override;

 private:
  bool Start();
  void CloseInput();
  // Waits up to `ms` for the command to end; true when it has (not yet reaped).
  bool EndsWithin(int ms) const;
  // Ends the command's process group and reaps the command.
  void Stop();
  std::string Named() const;

  std::string command_;
  PrinterSignals signals_;
  pid_t pid_ = -1;
  int fd_ = -1;
  int pid_fd_ = -1;  // a descriptor of the process, to wait on it with poll; -1 without
  bool error_ = false;
  std::string error_text_;
};

}  // namespace taviro
