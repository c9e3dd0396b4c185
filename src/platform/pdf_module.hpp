// The PDF writer as the program reaches it: in the module taviro-pdf.so, loaded the first
// time a PDF is made (platform/program_module). The same results as platform/pdf_writer,
// whose functions the module holds; a module that cannot be loaded is a failure that
// says why.
#pragma once

#include <string>
#include <vector>

#include "platform/pdf_writer.hpp"

namespace taviro {

inline constexpr char kPdfModule[] = "taviro-pdf.so";

// The module's entry points (C names, so that they can be looked up), with results
// through pointers.
using PdfFileEntry = void(const std::vector<PdfSheet>* sheets, const std::string* path,
                          PdfResult* result);
using PdfRenderEntry = void(const std::vector<PdfSheet>* sheets, std::string* bytes,
                            PdfResult* result);
inline constexpr char kPdfFileEntry[] = "taviro_write_pdf_file";
inline constexpr char kPdfRenderEntry[] = "taviro_render_pdf";

// WritePdfFile and RenderPdf, in the module.
PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path);
PdfResult RenderPdfInModule(const std::vector<PdfSheet>& sheets, std::string& bytes);

}  // namespace taviro
