// Wires the real terminal, clock and printer into the program and runs it.
#include <exception>
#include <iostream>

#include "build_settings.hpp"
#include "codepage/cp850.hpp"
#include "platform/file_printer.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/real_clock.hpp"
#include "report/raw_printer.hpp"
#include "shell/app.hpp"
#include "shell/main_loop.hpp"
#include "textui/fatal_stop.hpp"

// The program reads no arguments: the disk is the current directory.
int main() {
  try {
    taviro::NcursesTerminal terminal;
    taviro::RealClock clock;
    taviro::FilePrinter lpt1(taviro::build::kPrinterPath);
    taviro::RawPrinter printer(lpt1);
    taviro::App app(terminal, clock, printer);
    app.ui.monochrome = terminal.monochrome();
    try {
      taviro::RunProgram(app);
    } catch (const taviro::FatalStopError& stop) {
      // The screen is cleared with the message on its first line: it stays in the
      // terminal's normal screen once ncurses has ended.
      terminal.Restore();
      std::cout << taviro::Utf8(stop.what()) << std::endl;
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
