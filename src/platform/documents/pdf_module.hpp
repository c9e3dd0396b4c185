// The PDF writer as the program reaches it: in the module taviro-pdf.so, loaded once a
// PDF destination is chosen (platform/program_module). The same results as
// platform/pdf_writer, whose functions the module holds; a module that cannot be loaded
// is a failure that says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/documents/pdf_writer.hpp"

namespace taviro {

inline constexpr char kPdfModule[] = "taviro-pdf.so";

// The module's entry points (C names, so that they can be looked up), with results
// through pointers.
using PdfWriteEntry = void(const std::vector<PdfSheet>* sheets, int fd, PdfResult* result);
using PdfRenderEntry = void(const std::vector<PdfSheet>* sheets, std::string* bytes,
                            PdfResult* result);
inline constexpr char kPdfWriteEntry[] = "taviro_write_pdf";
inline constexpr char kPdfRenderEntry[] = "taviro_render_pdf";

// Loads the module now (it then stays loaded): the French reason when it is missing or
// broken, so that a PDF destination fails at start rather than at the first print.
std::optional<std::string> LoadPdfModule();

// Writes the document in a replacement file of the path (platform/replacement_file),
// cairo writing into it as it draws: the path holds the earlier file or the whole new
// one, with the earlier one's mode and owner. The error names the path.
PdfResult WritePdfFileInModule(const std::vector<PdfSheet>& sheets, const std::string& path);
// RenderPdf, in the module.
PdfResult RenderPdfInModule(const std::vector<PdfSheet>& sheets, std::string& bytes);

}  // namespace taviro
