/*
 * Reaches the workbook writer through its module: one function only checks that the entry point
 * can be found, the other looks it up and calls it, and both return the reason on failure, nullopt
 * on success.
 */
#include "export/workbook_module.hpp"

#include "platform/documents/program_module.hpp"

namespace taviro {

std::optional<std::string> LoadWorkbookModule() {
  std::string reason;
  if (ModuleEntry(kWorkbookModule, kWorkbookEntry, reason) == nullptr) return reason;
  return std::nullopt;
}

std::optional<std::string> WriteWorkbookInModule(const StreamedBook& book, const std::string& path,
                                                 const std::string& scratch_folder) {
  std::string reason;
  auto* entry = ModuleFunction<WorkbookEntry>(kWorkbookModule, kWorkbookEntry, reason);
  if (entry == nullptr) return reason;
  if (entry(&book, &path, &scratch_folder, &reason)) return std::nullopt;
  return reason;
}

}  // namespace taviro
