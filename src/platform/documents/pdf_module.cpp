/*
 * Looks up the PDF writer's entry points by name in a loadable module and passes their results
 * back through pointers, a failed lookup becoming an error text. Ending a report needs no lookup:
 * it is a virtual call on the object the module made. For a file, the output is a replacement that
 * takes the path's place only once complete; for memory, it is the caller's string.
 */
#include "platform/documents/pdf_module.hpp"

#include "platform/documents/program_module.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/replacement_file.hpp"
#include "platform/processes/printer_signals.hpp"

namespace taviro {

std::optional<std::string> LoadPdfModule() {
  std::string error;
  for (const char* symbol : {kPdfStartEntry, kPdfRefusalEntry}) {
    if (ModuleEntry(kPdfModule, symbol, error) == nullptr) return error;
  }
  return std::nullopt;
}

std::unique_ptr<PdfReportDocument> StartPdfReportInModule(std::string& error) {
  auto* entry = ModuleFunction<PdfStartEntry>(kPdfModule, kPdfStartEntry, error);
  if (entry == nullptr) return nullptr;
  std::unique_ptr<PdfReportDocument> report;
  entry(&report, &error);
  return report;
}

std::optional<std::string> PdfFileRefusalInModule(const std::string& path) {
  // Tested before the lookup, so a missing file gives no refusal even when the module cannot be
  // loaded.
  if (ExamineTarget(path).kind == TargetKind::kMissing) return std::nullopt;
  std::string error;
  auto* entry = ModuleFunction<PdfRefusalEntry>(kPdfModule, kPdfRefusalEntry, error);
  if (entry == nullptr) return error;
  std::optional<std::string> refusal;
  entry(&path, &refusal);
  return refusal;
}

PdfResult FinishPdfFile(PdfReportDocument& report, const PdfReportPlan& plan,
                        const std::string& path) {
  // A file at its size limit is a failed write, not the end of the program.
  const PrinterSignalsIgnored ignored;
  // The path keeps its earlier file until Commit, so Finish can read the old pages there while it
  // writes to the replacement's descriptor.
  const bool earlier = ExamineTarget(path).kind != TargetKind::kMissing;
  ReplacementFile file(path);
  std::optional<std::string> reason = file.Create();
  if (!reason) {
    PdfOutput output;
    output.fd = file.fd();
    const PdfResult written = report.Finish(plan, earlier ? &path : nullptr, output);
    if (!written.ok) {
      // A failed write carries its errno and is worded from it; other failures, such as a report
      // without sheets, keep their own text.
      reason = written.write_error != 0 ? WriteFailureReason(written.write_error) : written.error;
    }
  }
  if (!reason) reason = file.Commit();
  if (reason) return {false, path + " : " + *reason};
  return {true, {}};
}

PdfResult FinishPdfBytes(PdfReportDocument& report, const PdfReportPlan& plan, std::string& bytes) {
  PdfOutput output;
  output.bytes = &bytes;
  return report.Finish(plan, nullptr, output);
}

}  // namespace taviro
