/*
 * Runs an export from the named disks to a workbook or a set of CSV files, and returns either a
 * summary sentence or the reason it failed. RunExport loads the workbook module if needed, reads
 * the disks, builds a book whose rows are produced on demand, and hands it to the writer of the
 * format. Both writers go through ReplacementFile: create, write, then commit, so a failure in an
 * earlier step returns before the commit. In the helpers an empty optional means success and a
 * string is the reason.
 */
#include "export/export_command.hpp"

#include "codepage/letter_case.hpp"
#include "codepage/message_words.hpp"
#include "export/csv_writer.hpp"
#include "export/export_sheets.hpp"
#include "export/workbook_module.hpp"
#include "loading/disk_pass.hpp"
#include "loading/unattended_loading.hpp"
#include "platform/files/replacement_file.hpp"

namespace taviro {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  // The length is tested first because the subtraction is unsigned: for "a" and ".csv", 1 - 4
  // would wrap to a huge start and substr would throw.
  return text.size() >= ending.size() &&
         SameAsciiLetters(text.substr(text.size() - ending.size()), ending);
}

// "; 12 élèves dans l'échantillon", or that it is empty.
std::string SampleSummary(const ExportRequest& request, const StreamedBook& book) {
  if (!request.sample) return "";
  if (book.sample_count == 0) return " ; l'échantillon est vide";
  return " ; " + Counted(static_cast<std::size_t>(book.sample_count), "élève", "élèves") +
         " dans l'échantillon";
}

std::string Summary(const ExportRequest& request, const DisksRead& loaded,
                    const StreamedBook& book) {
  const std::string written = request.format == ExportFormat::kXlsx
                                  ? Quoted(request.file) + " écrit"
                                  : std::to_string(book.sheets.size()) +
                                        " fichiers CSV écrits à côté de " + Quoted(request.file);
  return written + " : " + ReadSummary(loaded) + SampleSummary(request, book) + ".";
}

// The rows go to the file as they are made, in writes of about this size.
constexpr std::size_t kCsvWriteBytes = 64 * 1024;

// One table's CSV text into its temporary file, row by row.
std::optional<std::string> WriteCsvFile(const ExportRequest& request, const SheetSource& sheet,
                                        ReplacementFile& file) {
  // The mark and the header wait in the same buffer as the rows, so a table without rows still
  // gets them through the last write.
  std::string pending(request.byte_order_mark ? kUtf8ByteOrderMark : "");
  AppendCsvHeader(pending, sheet.header, request.separator);
  std::optional<std::string> reason;
  sheet.rows([&](const std::vector<SheetCell>& row) {
    // The callback returns nothing and cannot stop the source, so after a failed write the
    // remaining rows are passed over and the first reason is kept.
    if (reason) return;
    AppendCsvRow(pending, row, request.separator);
    // Tested after a whole row has been added, so a write made here holds complete rows and at
    // least 65536 bytes.
    if (pending.size() < kCsvWriteBytes) return;
    reason = file.Write(pending);
    pending.clear();
  });
  // Writes what remains below the threshold; skipped after a failure so that the first reason is
  // not replaced.
  if (!reason) reason = file.Write(pending);
  return reason;
}

std::optional<std::string> WriteCsvFiles(const ExportRequest& request,
                                         const std::vector<SheetSource>& sheets) {
  // Every file is written whole under its temporary name, and every target checked,
  // before any replaces its target.
  std::vector<std::unique_ptr<ReplacementFile>> files;
  // These plain pointers stay valid while `files` grows, because each ReplacementFile is allocated
  // on its own and only its unique_ptr moves. `files` must live until CommitTogether returns.
  std::vector<ReplacementFile*> set;
  for (const SheetSource& sheet : sheets) {
    const std::string name = CsvFileName(request.file, sheet.file_suffix);
    auto& file = files.emplace_back(std::make_unique<ReplacementFile>(name));
    set.push_back(file.get());
    if (auto reason = file->Create()) return Quoted(name) + " : " + *reason;
    if (auto reason = WriteCsvFile(request, sheet, *file)) return Quoted(name) + " : " + *reason;
  }
  return CommitTogether(set);
}

std::optional<std::string> WriteXlsxFile(const ExportRequest& request, const StreamedBook& book) {
  ReplacementFile file(request.file);
  // A chain: each step runs only if those before it gave no reason, so Commit is not reached after
  // a failed creation or writing.
  std::optional<std::string> reason = file.Create();
  // libxlsxwriter opens the file by its name.
  if (!reason) reason = WriteWorkbookInModule(book, file.writer_path(), file.folder());
  if (!reason) reason = file.Commit();
  if (reason) return Quoted(request.file) + " : " + *reason;
  return std::nullopt;
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& file) {
  // The ending alone decides, in either case of letters: "Classe.XLSX" is a workbook, "classe.txt"
  // gives no format. CsvFileName relies on this check, since it cuts off the last four characters
  // as the extension.
  if (EndsWithNoCase(file, ".xlsx")) return ExportFormat::kXlsx;
  if (EndsWithNoCase(file, ".csv")) return ExportFormat::kCsv;
  return std::nullopt;
}

bool IsCsvSeparator(char c) {
  return c == ',' || c == ';' || c == '\t';
}

std::vector<std::string> ExportTargets(const ExportRequest& request) {
  if (request.format == ExportFormat::kXlsx) return {request.file};
  std::vector<std::string> targets;
  // The sheets are built from an empty student list because only their suffixes matter here. The
  // names come from the same CsvFileName as in WriteCsvFiles, which keeps the two in step as long
  // as both sheet lists have the same suffixes.
  for (const Sheet& sheet : BuildExportSheets(StudentData{})) {
    targets.push_back(CsvFileName(request.file, sheet.file_suffix));
  }
  return targets;
}

std::variant<std::string, ExportFailure> RunExport(
    const ExportRequest& request, const std::vector<std::unique_ptr<Disk>>& disks) {
  // A missing or broken workbook module is found before any disk is read.
  if (request.format == ExportFormat::kXlsx) {
    if (auto reason = LoadWorkbookModule()) return ExportFailure{*reason};
  }
  auto read = ReadNamedDisks(disks);
  // In this variant the string is the failure and DisksRead the success; `loaded` below is a
  // reference into `read`, not a copy.
  if (auto* failure = std::get_if<std::string>(&read)) return ExportFailure{std::move(*failure)};
  const DisksRead& loaded = std::get<DisksRead>(read);

  const StreamedBook book =
      StreamExportBook(loaded.data, request.sample ? &*request.sample : nullptr);
  const auto failure = request.format == ExportFormat::kXlsx ? WriteXlsxFile(request, book)
                                                             : WriteCsvFiles(request, book.sheets);
  if (failure) return ExportFailure{*failure};
  return Summary(request, loaded, book);
}

}  // namespace taviro
