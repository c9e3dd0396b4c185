#include "export/export_command.hpp"

#include <array>

#include "data/disk_pass.hpp"
#include "export/csv_writer.hpp"
#include "export/export_sheets.hpp"
#include "export/workbook_module.hpp"
#include "platform/replacement_file.hpp"

namespace taviro {

namespace {

struct Loaded {
  StudentData data;
  std::array<int, kFileOutcomeCount> files{};  // over all the disks, by FileOutcome
  int disks_without_enrolment = 0;
};

std::string Quoted(const std::string& text) {
  return "« " + text + " »";
}

bool EndsWithNoCase(const std::string& text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = text[text.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

// "1 élève", "2 élèves": the noun and its plural.
std::string Counted(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The disks as the loading reads them, with no screen; a disk that cannot be read, or
// whose roster cannot be, stops the export: its students would be missing unseen.
std::variant<Loaded, ExportFailure> ReadDisks(const std::vector<std::unique_ptr<Disk>>& disks) {
  Loaded loaded;
  LoadedFiles files_read;
  for (const std::unique_ptr<Disk>& disk : disks) {
    if (const auto reason = disk->Open()) {
      return ExportFailure{Quoted(disk->name()) + " : " + *reason};
    }
    const DiskTally tally = PassOverDisk(loaded.data, *disk, files_read);
    if (tally.roster == RosterOutcome::kUnusable) {
      return ExportFailure{Quoted(disk->name()) + " : fichier FICGEST.DAT inutilisable ou absent"};
    }
    if (tally.roster == RosterOutcome::kNobodyEnrolled) ++loaded.disks_without_enrolment;
    for (std::size_t i = 0; i < kFileOutcomeCount; ++i) loaded.files[i] += tally.files[i];
  }
  return loaded;
}

std::string Summary(const ExportRequest& request, const Loaded& loaded, std::size_t disks,
                    std::size_t files) {
  auto count = [&loaded](FileOutcome outcome) {
    return loaded.files[static_cast<std::size_t>(outcome)];
  };
  std::string text =
      request.format == ExportFormat::kXlsx
          ? Quoted(request.file) + " écrit"
          : std::to_string(files) + " fichiers CSV écrits à côté de " + Quoted(request.file);
  text += " : " + Counted(static_cast<int>(loaded.data.count()), "élève lu", "élèves lus") +
          " sur " + Counted(static_cast<int>(disks), "disque", "disques");
  if (loaded.disks_without_enrolment > 0) {
    text += " (" + Counted(loaded.disks_without_enrolment, "sans inscrit", "sans inscrit") + ")";
  }
  struct Refusal {
    FileOutcome outcome;
    const char* one;
    const char* many;
  };
  const Refusal refusals[] = {
      {FileOutcome::kUnreadable, "illisible", "illisibles"},
      {FileOutcome::kTooShort, "trop court", "trop courts"},
      {FileOutcome::kNoStudent, "sans élève", "sans élève"},
  };
  std::string reasons;
  int refused = 0;
  for (const Refusal& r : refusals) {
    if (count(r.outcome) == 0) continue;
    refused += count(r.outcome);
    reasons += (reasons.empty() ? "" : ", ") + Counted(count(r.outcome), r.one, r.many);
  }
  text += refused == 0 ? " ; aucun fichier refusé"
                       : " ; " + Counted(refused, "fichier refusé", "fichiers refusés") + " (" +
                             reasons + ")";
  if (const int again = count(FileOutcome::kAlreadyLoaded); again > 0) {
    text += " ; " + Counted(again, "fichier déjà lu, ignoré", "fichiers déjà lus, ignorés");
  }
  return text + ".";
}

std::optional<std::string> WriteCsvFiles(const ExportRequest& request,
                                         const std::vector<Sheet>& sheets) {
  // Every file is written whole under its temporary name, and every target checked,
  // before any replaces its target.
  std::vector<std::unique_ptr<ReplacementFile>> files;
  std::vector<ReplacementFile*> set;
  for (const Sheet& sheet : sheets) {
    const std::string name = CsvFileName(request.file, sheet);
    auto& file = files.emplace_back(std::make_unique<ReplacementFile>(name));
    set.push_back(file.get());
    if (auto reason = file->Create()) return Quoted(name) + " : " + *reason;
    if (auto reason = file->Write(CsvText(sheet, request.separator))) {
      return Quoted(name) + " : " + *reason;
    }
  }
  return CommitTogether(set);
}

std::optional<std::string> WriteXlsxFile(const ExportRequest& request,
                                         const std::vector<Sheet>& sheets) {
  ReplacementFile file(request.file);
  std::optional<std::string> reason = file.Create();
  // libxlsxwriter opens the file by its name.
  if (!reason) reason = WriteWorkbookInModule(sheets, file.writer_path());
  if (!reason) reason = file.Commit();
  if (reason) return Quoted(request.file) + " : " + *reason;
  return std::nullopt;
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& file) {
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
  for (const Sheet& sheet : BuildExportSheets(StudentData{})) {
    targets.push_back(CsvFileName(request.file, sheet));
  }
  return targets;
}

std::variant<std::string, ExportFailure> RunExport(
    const ExportRequest& request, const std::vector<std::unique_ptr<Disk>>& disks) {
  // A missing or broken workbook module is found before any disk is read.
  if (request.format == ExportFormat::kXlsx) {
    if (auto reason = LoadWorkbookModule()) return ExportFailure{*reason};
  }
  auto read = ReadDisks(disks);
  if (auto* failure = std::get_if<ExportFailure>(&read)) return std::move(*failure);
  const Loaded& loaded = std::get<Loaded>(read);

  const std::vector<Sheet> sheets = BuildExportSheets(loaded.data);
  const auto failure = request.format == ExportFormat::kXlsx ? WriteXlsxFile(request, sheets)
                                                             : WriteCsvFiles(request, sheets);
  if (failure) return ExportFailure{*failure};
  return Summary(request, loaded, disks.size(), sheets.size());
}

}  // namespace taviro
