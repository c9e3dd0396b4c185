#include "report/raw_printer.hpp"

namespace taviro {

namespace {

std::string RowBytes(const ScreenCells& cells, int row) {
  std::string bytes;
  bytes.reserve(kScreenCols + 2);
  for (const Cell& cell : cells[static_cast<std::size_t>(row)]) {
    bytes.push_back(static_cast<char>(cell.ch));
  }
  return bytes + "\r\n";
}

}  // namespace

PrintResult RawPrinter::Print(const PrintedPage& page) {
  if (device_.TakeError()) return {};
  // One write per part, as the printer has always been sent them.
  if (page.setup) device_.Write(*page.setup);
  if (page.eject) device_.Write(std::string(1, static_cast<char>(*page.eject)));
  for (int row = 0; row < kScreenRows; ++row) device_.Write(RowBytes(page.cells, row));
  device_.Write("\r\n\r\n");
  return {true, !device_.TakeError()};
}

}  // namespace taviro
