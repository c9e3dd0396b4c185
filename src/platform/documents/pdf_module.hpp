// The PDF writer as the program reaches it: in the module taviro-pdf.so, loaded once a
// PDF destination is chosen (platform/program_module). The same results as
// platform/documents/pdf_report, whose functions the module holds; a module that cannot
// be loaded is a failure that says why.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/documents/pdf_report.hpp"
#include "platform/documents/pdf_writer.hpp"

namespace taviro {

inline constexpr char kPdfModule[] = "taviro-pdf.so";

// The module's entry points (C names, so that they can be looked up), with results
// through pointers.
using PdfStartEntry = void(std::unique_ptr<PdfReportDocument>* report, std::string* error);
using PdfRefusalEntry = void(const std::string* path, std::optional<std::string>* refusal);
inline constexpr char kPdfStartEntry[] = "taviro_start_pdf_report";
inline constexpr char kPdfRefusalEntry[] = "taviro_pdf_read_refusal";

// Loads the module now (it then stays loaded): the French reason when it is missing or
// broken, so that a PDF destination fails at start rather than at the first print.
std::optional<std::string> LoadPdfModule();

// StartPdfReport, in the module.
std::unique_ptr<PdfReportDocument> StartPdfReportInModule(std::string& error);

// Why a PDF file that exists cannot have pages added after its own (PdfReadRefusal), in
// the module; none for a file that does not exist.
std::optional<std::string> PdfFileRefusalInModule(const std::string& path);

// Ends the report into a replacement file of the path (platform/replacement_file): the
// pages the path holds, then the report's. The path holds the earlier file or the whole
// new one, with the earlier one's mode and owner. The error names the path.
PdfResult FinishPdfFile(PdfReportDocument& report, const PdfReportPlan& plan,
                        const std::string& path);
// Ends the report into memory, a document of its own.
PdfResult FinishPdfBytes(PdfReportDocument& report, const PdfReportPlan& plan, std::string& bytes);

}  // namespace taviro
