// Wires the real terminal, clock and printer into the program and runs it.
#include <cstdio>
#include <exception>
#include <iostream>

#include "app.hpp"
#include "build_settings.hpp"
#include "platform/file_printer.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/real_clock.hpp"
#include "shell/main_loop.hpp"
#include "textui/cp850.hpp"
#include "textui/dialogs.hpp"

namespace {

// CP850 text as UTF-8, for standard output.
std::string ToUtf8(const std::string& cp850) {
  std::string out;
  for (unsigned char byte : cp850) {
    const char32_t cp = taviro::Cp850ToUnicode(byte);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace

// The program reads no arguments: the disk is the current directory.
int main() {
  try {
    taviro::NcursesTerminal terminal;
    taviro::RealClock clock;
    taviro::FilePrinter printer(taviro::build::kPrinterPath);
    taviro::App app(terminal, clock, printer);
    app.ui.monochrome = terminal.monochrome();
    try {
      taviro::RunProgram(app);
    } catch (const taviro::FatalStopError& stop) {
      // The screen is cleared with the message on its first line: it stays in the
      // terminal's normal screen once ncurses has ended.
      terminal.Restore();
      std::cout << ToUtf8(stop.what()) << std::endl;
      return 0;
    }
    terminal.Restore();
    std::cout << taviro::SignOff() << std::flush;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "taviro: " << e.what() << "\n";
    return 1;
  }
}
