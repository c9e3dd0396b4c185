// The PDF destination: what a sheet costs and what adding reports to a document costs.
// Run by hand:
//   build/bench/pdf_bench [students]
// 1. The automatic run with every report chosen over build/demo/disk1 and disk2, into
//    nothing, into a text file and into a PDF file: the sheets and bytes per sheet of the
//    PDF, and the CPU time the destination adds per PDF sheet and per text page pair.
// 2. Into one PDF file: 100 one-page reports, then the automatic run over 400 generated
//    students (card, series T table, first chart), then one more one-page report: the
//    time each report's end takes against the sheets the file held before it.
// 3. The automatic run over 4,000 generated students (card, series T table, first chart)
//    into a PDF file and into a raw file, each in a process of its own: the peak memory
//    of each.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_app.hpp"
#include "generated_disks.hpp"
#include "report/destination.hpp"
#include "report/stalled_printer_wait.hpp"
#include "shell/automatic_run.hpp"
#include "shell/printer_setup.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace taviro;
using namespace taviro::bench;

Destination DestinationOf(const std::string& text) {
  return std::get<Destination>(ParseDestinationText(text));
}

long FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The program with the disks loaded and the sample of everyone, printing to `port`.
struct Session {
  Session(PrinterPort& port, const std::vector<std::string>& disks)
      : counted(port), bench(counted) {
    App& app = bench.app;
    app.selection.sample_switch = true;
    app.selection.individual_switch = true;
    LoadFolders(app, disks);
  }
  // The automatic run as the main menu runs it: one report, ended.
  void Run() {
    bench.app.printer_port.NameReport(PrinterPort::Naming::kReport, "Automatique > Exécution");
    AutomaticRun(bench.app);
    End();
  }
  std::string End() {
    StalledPrinterWait wait(bench.app.ui, nullptr);
    return bench.app.printer_port.EndReport(wait);
  }
  CountingPrinter counted;
  BenchApp bench;
};

// 1. CPU seconds of the demo run into the destination (none: into nothing).
double DemoRun(const std::string* destination, long& pages) {
  NullPrinter nothing;
  Printer printer;
  if (destination != nullptr) printer = MakePrinter(DestinationOf(*destination));
  Session session(destination != nullptr ? *printer.port : nothing, kDemoDisks);
  ChooseEverything(session.bench.app);
  const double start = CpuSeconds();
  session.Run();
  const double spent = CpuSeconds() - start;
  pages = session.counted.pages;
  return spent;
}

void SheetCosts() {
  testing::TempDir dir;
  const std::string pdf = "pdf:" + dir.File("demo.pdf");
  const std::string text = "text:" + dir.File("demo.txt");
  constexpr int kRounds = 3;
  double none = 0, in_pdf = 0, in_text = 0;
  long pages = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::remove(dir.File("demo.pdf").c_str());
    none += DemoRun(nullptr, pages);
    in_text += DemoRun(&text, pages);
    in_pdf += DemoRun(&pdf, pages);
  }
  const long sheets = (pages + 1) / 2;
  const double pdf_per_sheet = (in_pdf - none) / kRounds / static_cast<double>(sheets);
  const double text_per_pair = (in_text - none) / kRounds / static_cast<double>(sheets);
  std::printf("demo run: %ld pages, %ld sheets, %.0f bytes per PDF sheet\n", pages, sheets,
              static_cast<double>(FileSize(dir.File("demo.pdf"))) / static_cast<double>(sheets));
  std::printf(
      "CPU the destination adds: PDF %.3f ms per sheet, text %.3f ms per page pair "
      "(ratio %.1f)\n",
      pdf_per_sheet * 1e3, text_per_pair * 1e3, pdf_per_sheet / text_per_pair);
}

// 2. A one-page report: the list of names.
double OnePageReportEnd(Session& session) {
  App& app = session.bench.app;
  PrintedPage page;
  page.cells = app.ui.screen.cells();
  StalledPrinterWait wait(app.ui, nullptr);
  app.printer_port.NameReport(PrinterPort::Naming::kReport, "Liste > Totalité");
  app.printer_port.Print(page, wait);
  const double start = Now();
  const std::string failure = session.End();
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  return Now() - start;
}

void AppendCosts(int students) {
  testing::TempDir dir;
  const std::string path = dir.File("classe.pdf");
  Printer printer = MakePrinter(DestinationOf("pdf:" + path));
  Session session(*printer.port, WriteGeneratedDisks(dir, students));
  std::printf("report ends into one file (sheets before it: ms):\n");
  double first = 0;
  for (int k = 0; k < 100; ++k) {
    const double spent = OnePageReportEnd(session);
    if (k == 0) first = spent;
    if (k == 0 || k == 49 || k == 99) std::printf("  one page after %3d: %7.2f\n", k, spent * 1e3);
  }
  ChooseCardTableChart(session.bench.app);
  const long before = session.counted.pages;
  const double start = Now();
  session.bench.app.printer_port.NameReport(PrinterPort::Naming::kReport, "Automatique");
  AutomaticRun(session.bench.app);
  const double drawn = Now();
  const std::string failure = session.End();
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  const double ended = Now();
  const long run_pages = session.counted.pages - before;
  std::printf(
      "  automatic run of %d students, %ld pages: %.0f ms as it printed, %.0f ms at "
      "its end (100 sheets before it)\n",
      students, run_pages, (drawn - start) * 1e3, (ended - drawn) * 1e3);
  const double last = OnePageReportEnd(session);
  const long sheets_before = 100 + (run_pages + 1) / 2;
  std::printf("  one page after %ld: %7.2f\n", sheets_before, last * 1e3);
  std::printf("  an end's cost per 1,000 earlier sheets: %.1f ms (from %.2f ms after 0)\n",
              (last - first) * 1e3 / (static_cast<double>(sheets_before) / 1000.0), first * 1e3);
}

// 3. One run in this process: prints its peak memory.
int PeakRun(const std::string& format, int students) {
  testing::TempDir dir;
  const std::vector<std::string> disks = WriteGeneratedDisks(dir, students);
  Printer printer = MakePrinter(
      DestinationOf(format == "pdf" ? "pdf:" + dir.File("classe.pdf") : dir.File("LPT1")));
  Session session(*printer.port, disks);
  ChooseCardTableChart(session.bench.app);
  const double start = Now();
  session.bench.app.printer_port.NameReport(PrinterPort::Naming::kReport, "Automatique");
  AutomaticRun(session.bench.app);
  const double printed_peak = PeakMegabytes();
  session.End();
  std::printf("  %-4s %ld pages in %.1f s, peak %.1f MB (%.1f MB before the report's end)\n",
              format.c_str(), session.counted.pages, Now() - start, PeakMegabytes(), printed_peak);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak") {
    return PeakRun(argv[2], std::atoi(argv[3]));
  }
  const int students = argc > 1 ? std::atoi(argv[1]) : 4000;
  SheetCosts();
  std::fflush(stdout);
  AppendCosts(400);
  std::fflush(stdout);
  std::printf("automatic run of %d students (card, series T table, first chart):\n", students);
  std::fflush(stdout);
  for (const char* format : {"raw", "pdf"}) {
    if (RunSelf({"--peak", format, std::to_string(students)}) != 0) return 1;
  }
  return 0;
}
