// Reads the command line, wires the real terminal, clock and printer into the program
// and runs it.
#include <exception>
#include <iostream>
#include <variant>

#include "codepage/cp850.hpp"
#include "export/export_command.hpp"
#include "platform/documents/program_folder.hpp"
#include "platform/terminal/ncurses_terminal.hpp"
#include "platform/terminal/real_clock.hpp"
#include "platform/terminal/standard_streams.hpp"
#include "shell/app.hpp"
#include "shell/command_line.hpp"
#include "shell/main_loop.hpp"
#include "shell/printer_setup.hpp"
#include "shell/run_command.hpp"
#include "textui/fatal_stop.hpp"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

int UsageFailure(const std::string& message) {
  std::cerr << "taviro : " << message << "\nEssayez « taviro --help »\n";
  return kUsageStatus;
}

int Failure(const std::string& message) {
  std::cerr << "taviro : " << message << "\n";
  return kFailureStatus;
}

}  // namespace

int main(int argc, char* argv[]) {
  auto parsed = taviro::ParseCommandLine(argc, argv);
  if (const auto* error = std::get_if<taviro::UsageError>(&parsed)) {
    return UsageFailure(error->message);
  }
  taviro::CommandLine& line = std::get<taviro::CommandLine>(parsed);
  if (line.action == taviro::CommandLine::Action::kHelp) {
    std::cout << taviro::HelpText(taviro::DemoDisksFolder());
    return 0;
  }
  if (line.action == taviro::CommandLine::Action::kVersion) {
    std::cout << taviro::VersionText();
    return 0;
  }
  // The printer is checked before a disk is read: its module (missing or broken, it fails
  // now, not at the first print), and a document there already, which must keep its pages.
  if (line.action != taviro::CommandLine::Action::kExport) {
    if (const auto refused = taviro::PrinterRefusalAtStart(line.printer)) {
      return refused->usage ? UsageFailure(refused->message) : Failure(refused->message);
    }
  }
  // --student names a student as the lists show him: he is looked for on the disks
  // before anything else, so that a name that fits none is a usage error.
  auto student = taviro::ReadDisksForStudent(line);
  if (student.unreadable) return Failure(*student.unreadable);
  if (student.unknown) return UsageFailure(*student.unknown);
  if (line.action == taviro::CommandLine::Action::kExport) {
    // No screen and no terminal: the export runs from a script, a pipe or cron.
    auto exported = taviro::RunExport(line.export_request, line.disks);
    if (const auto* failure = std::get_if<taviro::ExportFailure>(&exported)) {
      return Failure(failure->message);
    }
    std::cerr << "taviro : " << std::get<std::string>(exported) << "\n";
    return 0;
  }
  if (line.action == taviro::CommandLine::Action::kAutomaticRun) {
    return taviro::RunWithoutScreen(line, std::move(student.read), std::cerr,
                                    taviro::StandardErrorIsTerminal());
  }
  if (!taviro::StandardStreamsAreTerminals()) {
    return Failure("il faut un terminal : lancez TAVIRO dans un terminal de 80 x 25 au moins");
  }
  const taviro::Printer printer = taviro::MakePrinter(line.printer);
  try {
    taviro::NcursesTerminal terminal;
    taviro::RealClock clock;
    taviro::App app(terminal, clock, *printer.port);
    app.disks = std::move(line.disks);
    app.printer_is_command = line.printer.command;
    app.ui.monochrome = terminal.monochrome();
    try {
      taviro::RunProgram(app, line.session);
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
  } catch (const taviro::LeaveRequested&) {
    return 0;
  } catch (const taviro::TerminalGone&) {
    return kFailureStatus;  // said on standard error already
  } catch (const std::exception& e) {
    return Failure(e.what());
  }
}
