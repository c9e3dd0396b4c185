// Parts of the program kept in module files of their own, beside the program: the PDF
// writer and the workbook writer. Only they use cairo and libxlsxwriter, whose libraries
// take longer to load than the whole rest of the start; in a module they load the first
// time a PDF or a workbook is made, and stay loaded.
#pragma once

#include <string>

namespace taviro {

// The entry point `symbol` of the module file `name`, looked for in the program's own
// folder, then in the installed modules' folder (ModuleFolders); null when the module
// cannot be found or loaded or lacks the entry point, with the French reason in `error`.
void* ModuleEntry(const std::string& name, const char* symbol, std::string& error);

// The same, as the function type the entry point has.
template <typename Entry>
Entry* ModuleFunction(const std::string& name, const char* symbol, std::string& error) {
  return reinterpret_cast<Entry*>(ModuleEntry(name, symbol, error));
}

}  // namespace taviro
