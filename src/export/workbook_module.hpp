// The workbook writer as the program reaches it: in the module taviro-xlsx.so, loaded
// when a workbook is written (platform/program_module), with the results of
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
using WorkbookEntry = bool(const std::vector<Sheet>* sheets, const std::string* path,
                           std::string* reason);
inline constexpr char kWorkbookEntry[] = "taviro_write_workbook";

// WriteWorkbook, in the module.
std::optional<std::string> WriteWorkbookInModule(const std::vector<Sheet>& sheets,
                                                 const std::string& path);

}  // namespace taviro
