/*
 * Forwards PDF calls to functions looked up by name in a module, passing everything by pointer and
 * returning the result they fill in.
 */
#include "platform/pdf_module.hpp"

#include "platform/program_module.hpp"

namespace taviro {

PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path) {
  PdfResult result;
  std::string error;
  auto* entry = ModuleFunction<PdfFileEntry>(kPdfModule, kPdfFileEntry, error);
  if (entry == nullptr) return {false, path + " : " + error};
  entry(&sheets, &path, &result);
  return result;
}

PdfResult RenderPdfInModule(const std::vector<PdfSheet>& sheets, std::string& bytes) {
  PdfResult result;
  std::string error;
  auto* entry = ModuleFunction<PdfRenderEntry>(kPdfModule, kPdfRenderEntry, error);
  // A failed lookup leaves bytes untouched, and there is no path to put before the error.
  if (entry == nullptr) return {false, error};
  entry(&sheets, &bytes, &result);
  return result;
}

}  // namespace taviro
