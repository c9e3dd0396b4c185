#include "shell/run_command.hpp"

#include <string>
#include <utility>

#include "codepage/cp850.hpp"
#include "codepage/message_words.hpp"
#include "platform/processes/stop_signals.hpp"
#include "platform/terminal/null_terminal.hpp"
#include "platform/terminal/unattended_clock.hpp"
#include "report/stalled_printer_wait.hpp"
#include "shell/app.hpp"
#include "shell/automatic_run.hpp"
#include "shell/printer_setup.hpp"
#include "shell/start_up.hpp"

namespace taviro {

namespace {

constexpr std::string_view kPrefix = "taviro : ";
// Back to the line's start, and the rest of the line cleared after the text.
constexpr std::string_view kLineStart = "\r";
constexpr std::string_view kClearToEnd = "\x1b[K";

// The printer of the run, as the run sees it; it counts what goes through to say it on
// standard error: the part under way, the pages and the sheets they make.
class RunProgress : public PrinterPort {
 public:
  RunProgress(PrinterPort& port, std::ostream& err, bool live)
      : port_(port), err_(err), live_(live) {}

  void Expect(std::size_t students) { students_ = students; }

  PrintResult Print(const PrintedPage& page, PrinterWait& wait) override {
    const PrintResult result = port_.Print(page, wait);
    if (result.printed) {
      ++pages_;
      // A page eject starts a sheet.
      if (page.eject) ++sheets_;
      Show();
    }
    return result;
  }
  void ClearError() override { port_.ClearError(); }
  void NameReport(Naming naming, const std::string& name) override {
    port_.NameReport(naming, name);
  }
  std::string EndReport(PrinterWait& wait) override { return port_.EndReport(wait); }
  PartStart BeginPart(const PartInfo& part, PrinterWait& wait) override {
    if (part.kind == PartKind::kStudent) {
      ++student_;
      name_ = Utf8(DisplayName(part.name));
    }
    Show();
    return port_.BeginPart(part, wait);
  }

  std::size_t pages() const { return pages_; }
  std::size_t sheets() const { return sheets_; }
  std::size_t students_begun() const { return student_; }
  std::size_t students() const { return students_; }

  // A line of its own: the progress line, if shown, is cleared first.
  void Say(const std::string& line) {
    if (live_ && shown_) err_ << kLineStart << kClearToEnd;
    shown_ = false;
    err_ << kPrefix << line << "\n" << std::flush;
  }

 private:
  void Show() {
    if (!live_) return;
    std::string line = student_ == 0 ? "description de l'échantillon"
                                     : "élève " + std::to_string(student_) + " sur " +
                                           std::to_string(students_) + ", " + name_;
    line += " ; " + (pages_ == 0 ? std::string("aucune page") : Counted(pages_, "page", "pages"));
    err_ << kLineStart << kPrefix << line << kClearToEnd << std::flush;
    shown_ = true;
  }

  PrinterPort& port_;
  std::ostream& err_;
  bool live_;
  bool shown_ = false;
  std::size_t students_ = 0;
  std::size_t student_ = 0;
  std::string name_;
  std::size_t pages_ = 0;
  std::size_t sheets_ = 0;
};

std::string DestinationText(const Destination& destination) {
  return Quoted(destination.command ? "|" + destination.target : destination.target);
}

// What was printed, where, for whom: "54 pages imprimées sur 27 feuilles dans « LPT1 »,
// pour 12 élèves".
std::string Printed(const RunProgress& progress, const Printer& printer,
                    const Destination& destination, bool stopped) {
  std::string text = Counted(progress.pages(), "page imprimée", "pages imprimées");
  if (printer.part_files != nullptr) {
    text += " dans " + Counted(printer.part_files->files(), "fichier", "fichiers") + " " +
            DestinationText(destination);
  } else {
    text += " sur " + Counted(progress.sheets(), "feuille", "feuilles") +
            (destination.command ? " par " : " dans ") + DestinationText(destination);
  }
  text += ", pour ";
  if (stopped) {
    text += Counted(progress.students_begun(), "élève", "élèves") + " sur " +
            std::to_string(progress.students());
  } else {
    text += Counted(progress.students(), "élève", "élèves");
  }
  return text;
}

}  // namespace

DisksForStudent ReadDisksForStudent(CommandLine& line) {
  DisksForStudent found;
  if (line.session.student.empty()) return found;
  auto disks = ReadNamedDisks(line.disks);
  if (auto* failure = std::get_if<std::string>(&disks)) {
    found.unreadable = std::move(*failure);
    return found;
  }
  found.read = std::get<DisksRead>(std::move(disks));
  found.unknown = FindNamedStudent(found.read->data, line.session);
  return found;
}

int RunWithoutScreen(const CommandLine& line, std::optional<DisksRead> read, std::ostream& err,
                     bool live) {
  auto failed = [&err](const std::string& message) {
    err << kPrefix << message << "\n";
    return 1;
  };
  if (!read) {
    auto disks = ReadNamedDisks(line.disks);
    if (auto* failure = std::get_if<std::string>(&disks)) return failed(*failure);
    read = std::get<DisksRead>(std::move(disks));
  }
  const std::string loaded = ReadSummary(*read);

  const Printer printer = MakePrinter(line.printer);
  RunProgress progress(*printer.port, err, live);
  NullTerminal terminal;
  UnattendedClock clock;
  App app(terminal, clock, progress);
  app.printer_is_command = line.printer.command;
  ShowStartUpScreen(app);
  BuildMenusAndState(app);
  app.data = std::move(read->data);
  ApplySessionSettings(app, line.session);

  // Nothing to print is no failure; the line says why, rather than report no page
  // printed as if that was what was asked.
  const auto nothing_to_print = [&](const std::string& why) {
    progress.Say("rien à imprimer, " + why + " ; " + loaded + ".");
    return 0;
  };
  std::size_t covered = 0;
  for (const Student& student : app.data.students) {
    if (RunCovers(app.automatic, app.selection, student)) ++covered;
  }
  if (covered == 0) {
    return nothing_to_print(app.data.count() == 0 ? "aucun élève" : "l'échantillon est vide");
  }
  // With nothing chosen the run prints nothing but the sample's description.
  if (!AnyChoice(app.automatic) && app.selection.sample_count == 0) {
    return nothing_to_print("aucun choix (--tables, --cards ou --charts)");
  }
  progress.Expect(covered);

  const StopSignals stop;
  app.automatic_run.stop_at_fault = true;
  app.automatic_run.stop_signals = &stop;
  RunAutomatically(app);
  // The document under way, finished whatever stopped the run.
  StalledPrinterWait wait(app.ui, nullptr);
  const std::string ended = app.printer_port.EndReport(wait);

  const int signal = stop.Received();
  std::string fault = app.automatic_run.fault;
  if (fault.empty()) fault = ended;
  if (!fault.empty()) progress.Say(fault);
  const bool stopped = signal != 0 || !fault.empty();
  progress.Say(std::string(stopped ? "arrêté après " : "") +
               Printed(progress, printer, line.printer, stopped) + " ; " + loaded + ".");
  if (signal != 0) return 128 + signal;
  return fault.empty() ? 0 : 1;
}

}  // namespace taviro
