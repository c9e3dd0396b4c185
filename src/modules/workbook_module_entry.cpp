// The entry point of the module taviro-xlsx.so (export/workbook_module): the workbook
// writer and, through it, libxlsxwriter.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "export/workbook_module.hpp"
#include "export/xlsx_writer.hpp"

extern "C" __attribute__((visibility("default"))) bool taviro_write_workbook(
    const taviro::StreamedBook* book, const std::string* path, const std::string* scratch_folder,
    std::string* reason) {
  std::optional<std::string> failed = taviro::WriteWorkbook(*book, *path, *scratch_folder);
  if (!failed) return true;
  *reason = std::move(*failed);
  return false;
}

static_assert(std::is_same_v<decltype(taviro_write_workbook), taviro::WorkbookEntry>);
