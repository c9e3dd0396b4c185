// The entry points of the module taviro-pdf.so (platform/documents/pdf_module): the PDF
// writer and, through it, cairo.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/documents/pdf_module.hpp"
#include "platform/documents/pdf_writer.hpp"

extern "C" __attribute__((visibility("default"))) void taviro_write_pdf(
    const std::vector<taviro::PdfSheet>* sheets, int fd, taviro::PdfResult* result) {
  *result = taviro::WritePdf(*sheets, fd);
}

extern "C" __attribute__((visibility("default"))) void taviro_render_pdf(
    const std::vector<taviro::PdfSheet>* sheets, std::string* bytes, taviro::PdfResult* result) {
  *result = taviro::RenderPdf(*sheets, *bytes);
}

static_assert(std::is_same_v<decltype(taviro_write_pdf), taviro::PdfWriteEntry>);
static_assert(std::is_same_v<decltype(taviro_render_pdf), taviro::PdfRenderEntry>);
