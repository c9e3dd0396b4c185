/*
 * Streams a report's sheets to a temporary file as they are added, then builds the destination's
 * document from that file. Finish closes the sheet stream, renders the footers as separate
 * documents and hands both to the assembly. Footers wait until then because each states the total
 * number of sheets. The first step that fails ends the work, and its result is returned as it is.
 */
#include "platform/documents/pdf_report.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/documents/pdf_assembly.hpp"
#include "platform/files/temporary_folder.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

// The local time as the footers say it (26/12/2026) and as a PDF date.
struct Moment {
  std::string day;
  std::string pdf_date;
};

Moment Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char day[16];
  std::strftime(day, sizeof day, "%d/%m/%Y", &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "D:%Y%m%d%H%M%S", &local);
  const long offset = local.tm_gmtoff / 60;
  char zone[48];
  // The sign is printed apart, so hours and minutes are taken from the absolute value: an offset
  // of -12600 seconds is -210 minutes and gives -03'30'.
  std::snprintf(zone, sizeof zone, "%c%02ld'%02ld'", offset < 0 ? '-' : '+', std::labs(offset) / 60,
                std::labs(offset) % 60);
  return {day, std::string(stamp) + zone};
}

constexpr std::size_t kFooterBatch = 256;

class StreamedReport : public PdfReportDocument {
 public:
  // The moment is taken here, once, so the title and every footer carry the day the report
  // started, even if it ends after midnight.
  explicit StreamedReport(int fd) : stream_(Output(fd)), moment_(Now()) {}
  ~StreamedReport() override { ::close(output_.fd); }

  bool AddSheet(const PdfSheet& sheet) override { return stream_.Add(sheet); }
  std::size_t sheets() const override { return stream_.sheets(); }

  PdfResult Finish(const PdfReportPlan& plan, const std::string* earlier,
                   PdfOutput& output) override {
    // Must come first: ending the stream writes the rest of the document to the temporary file,
    // which the assembly then reads. A report with no sheets fails here.
    const PdfResult drawn = stream_.Finish();
    if (!drawn.ok) return drawn;
    // The footers in documents of a few hundred sheets: each is read and copied in turn,
    // so that only one of them is held at a time.
    const std::vector<std::string> texts = FooterTexts(plan);
    std::vector<std::string> footers;
    // With 600 sheets the batches are 0-255, 256-511 and 512-599, the last one cut short by the
    // min.
    for (std::size_t first = 0; first < texts.size(); first += kFooterBatch) {
      const std::size_t last = std::min(texts.size(), first + kFooterBatch);
      PdfOutput footer_output;
      footer_output.bytes = &footers.emplace_back();
      const PdfResult footed = RenderFooters({texts.begin() + static_cast<std::ptrdiff_t>(first),
                                              texts.begin() + static_cast<std::ptrdiff_t>(last)},
                                             footer_output);
      if (!footed.ok) return footed;
    }
    PdfAssembly assembly;
    assembly.earlier = earlier;
    assembly.report_fd = output_.fd;
    assembly.footers = std::move(footers);
    assembly.title = plan.title + " du " + moment_.day;
    assembly.date = moment_.pdf_date;
    assembly.bookmarks = plan.bookmarks;
    return AssemblePdf(assembly, output);
  }

 private:
  PdfOutput& Output(int fd) {
    output_.fd = fd;
    return output_;
  }

  // The date, "page k / n" over the report's sheets and the name of the sheet's part.
  std::vector<std::string> FooterTexts(const PdfReportPlan& plan) const {
    const std::size_t count = stream_.sheets();
    std::vector<std::string> texts;
    texts.reserve(count);
    auto name = plan.footer_names.begin();
    std::string current;
    // Names are taken in order of their sheets and the cursor never goes back. With names starting
    // at sheets 0 and 3, sheets 0 to 2 carry the first and later ones the second; if two start at
    // the same sheet, the last wins.
    for (std::size_t k = 0; k < count; ++k) {
      while (name != plan.footer_names.end() && name->first_sheet <= k) current = (name++)->name;
      std::string text =
          moment_.day + "    page " + std::to_string(k + 1) + " / " + std::to_string(count);
      if (!current.empty()) text += "    " + current;
      texts.push_back(std::move(text));
    }
    return texts;
  }

  // Declared before stream_ because members are initialised in this order: the other way round,
  // its default initialisers would reset the descriptor that Output has just set.
  PdfOutput output_;  // the temporary file
  PdfSheetStream stream_;
  Moment moment_;
};

}  // namespace

std::unique_ptr<PdfReportDocument> StartPdfReport(std::string& error) {
  int failure = 0;
  const int fd = OpenUnnamedTemporaryFile(failure);
  if (fd < 0) {
    error = "le fichier temporaire du document n'a pu être créé : " + SystemErrorText(failure);
    return nullptr;
  }
  // The report now owns the descriptor and closes it when destroyed.
  return std::make_unique<StreamedReport>(fd);
}

}  // namespace taviro
