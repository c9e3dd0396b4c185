// The entry points of the module taviro-pdf.so (platform/documents/pdf_module): the PDF
// writer and, through it, cairo and qpdf.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/documents/pdf_assembly.hpp"
#include "platform/documents/pdf_module.hpp"
#include "platform/documents/pdf_report.hpp"

extern "C" __attribute__((visibility("default"))) void taviro_start_pdf_report(
    std::unique_ptr<taviro::PdfReportDocument>* report, std::string* error) {
  *report = taviro::StartPdfReport(*error);
}

extern "C" __attribute__((visibility("default"))) void taviro_pdf_read_refusal(
    const std::string* path, std::optional<std::string>* refusal) {
  *refusal = taviro::PdfReadRefusal(*path);
}

static_assert(std::is_same_v<decltype(taviro_start_pdf_report), taviro::PdfStartEntry>);
static_assert(std::is_same_v<decltype(taviro_pdf_read_refusal), taviro::PdfRefusalEntry>);
