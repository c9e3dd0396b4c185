#include "platform/documents/pdf_module.hpp"

#include "platform/documents/program_module.hpp"
#include "platform/files/replacement_file.hpp"
#include "platform/processes/printer_signals.hpp"

namespace taviro {

std::optional<std::string> LoadPdfModule() {
  std::string error;
  for (const char* symbol : {kPdfWriteEntry, kPdfRenderEntry}) {
    if (ModuleEntry(kPdfModule, symbol, error) == nullptr) return error;
  }
  return std::nullopt;
}

PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path) {
  std::string error;
  auto* entry = ModuleFunction<PdfWriteEntry>(kPdfModule, kPdfWriteEntry, error);
  if (entry == nullptr) return {false, path + " : " + error};
  // A file at its size limit is a failed write, not the end of the program.
  const PrinterSignalsIgnored ignored;
  ReplacementFile file(path);
  std::optional<std::string> reason = file.Create();
  if (!reason) {
    PdfResult written;
    entry(&sheets, file.fd(), &written);
    if (!written.ok) {
      reason = written.write_error != 0 ? WriteFailureReason(written.write_error) : written.error;
    }
  }
  if (!reason) reason = file.Commit();
  if (reason) return {false, path + " : " + *reason};
  return {true, {}};
}

PdfResult RenderPdfInModule(const std::vector<PdfSheet>& sheets, std::string& bytes) {
  PdfResult result;
  std::string error;
  auto* entry = ModuleFunction<PdfRenderEntry>(kPdfModule, kPdfRenderEntry, error);
  if (entry == nullptr) return {false, error};
  entry(&sheets, &bytes, &result);
  return result;
}

}  // namespace taviro
