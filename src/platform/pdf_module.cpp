#include "platform/pdf_module.hpp"

#include "platform/program_module.hpp"

namespace taviro {

namespace {

template <typename Entry>
Entry* Find(const char* symbol, PdfResult& failure) {
  std::string error;
  void* entry = ModuleEntry(kPdfModule, symbol, error);
  if (entry == nullptr) failure = {false, error};
  return reinterpret_cast<Entry*>(entry);
}

}  // namespace

PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path) {
  PdfResult result;
  PdfFileEntry* entry = Find<PdfFileEntry>(kPdfFileEntry, result);
  if (entry == nullptr) return {false, path + " : " + result.error};
  entry(&sheets, &path, &result);
  return result;
}

PdfResult RenderPdfInModule(const std::vector<PdfSheet>& sheets, std::string& bytes) {
  PdfResult result;
  PdfRenderEntry* entry = Find<PdfRenderEntry>(kPdfRenderEntry, result);
  if (entry == nullptr) return result;
  entry(&sheets, &bytes, &result);
  return result;
}

}  // namespace taviro
