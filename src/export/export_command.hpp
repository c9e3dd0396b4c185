// taviro --export=FILE [--separator=CHAR] [--no-bom] [SAMPLE]... DISK...: reads the disks as
// the loading does, with no screen, and writes every student's results as a workbook or
// as CSV files, with the means of everyone or of a sample.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "models/selection.hpp"
#include "platform/files/disk.hpp"

namespace taviro {

enum class ExportFormat { kXlsx, kCsv };

struct ExportRequest {
  std::string file;  // FILE as given; the CSV files stand beside it
  ExportFormat format = ExportFormat::kXlsx;
  char separator = ',';         // CSV only
  bool byte_order_mark = true;  // CSV only: --no-bom leaves it out
  // --sample and its criteria: the means are the sample's, and Élèves says who is in it.
  // None: the means of everyone.
  std::optional<Selection> sample = std::nullopt;
};

// The format FILE's name asks for by its ending, .xlsx or .csv whatever their case.
std::optional<ExportFormat> ExportFormatOf(const std::string& file);
// The separators a CSV file may take: comma, semicolon, tab.
bool IsCsvSeparator(char c);

// The files the export replaces: FILE, or the CSV files beside it.
std::vector<std::string> ExportTargets(const ExportRequest& request);

struct ExportFailure {
  std::string message;  // one French line
};

// Loads the workbook module (for a workbook), reads the disks in order, then writes FILE
// (or the CSV files, as one set) in full or not at all.
// The French summary line of what was read and refused, or why nothing was written.
std::variant<std::string, ExportFailure> RunExport(const ExportRequest& request,
                                                   const std::vector<std::unique_ptr<Disk>>& disks);

}  // namespace taviro
