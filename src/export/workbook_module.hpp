// The workbook writer as the program reaches it: in the module taviro-xlsx.so, loaded
// before a workbook is written (platform/documents/program_module), with the results of
// export/xlsx_writer, whose function the module holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/sheet.hpp"

namespace taviro {

inline constexpr char kWorkbookModule[] = "taviro-xlsx.so";

// The module's entry point (a C name, so that it can be looked up): true when written,
// else the French reason in `reason`.
using WorkbookEntry = bool(const StreamedBook* book, const std::string* path,
                           const std::string* scratch_folder, std::string* reason);
inline constexpr char kWorkbookEntry[] = "taviro_write_workbook";

// Loads the module now (it then stays loaded): the French reason when it is missing or
// broken, so that an export fails before it reads any disk.
std::optional<std::string> LoadWorkbookModule();

// WriteWorkbook, in the module.
std::optional<std::string> WriteWorkbookInModule(const StreamedBook& book, const std::string& path,
                                                 const std::string& scratch_folder);

}  // namespace taviro
