#include "report/raw_printer.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace taviro {

namespace {

constexpr std::size_t kPageBytes = kScreenRows * (kScreenCols + 2) + 4;

// The page's whole byte stream, in one buffer: one write sends it.
std::string PageBytes(const PrintedPage& page) {
  std::string bytes;
  bytes.reserve((page.setup ? page.setup->size() : 0) + 1 + kPageBytes);
  if (page.setup) bytes += *page.setup;
  if (page.eject) bytes.push_back(static_cast<char>(*page.eject));
  for (const auto& row : page.cells) {
    for (const Cell& cell : row) bytes.push_back(static_cast<char>(cell.ch));
    bytes += "\r\n";
  }
  bytes += "\r\n\r\n";
  return bytes;
}

PrintResult Progress(const PrintedPage& page, std::size_t delivered, bool sent, bool printed) {
  const std::size_t setup_size = page.setup ? page.setup->size() : 0;
  return {sent, printed, delivered, page.setup && delivered >= setup_size, delivered > setup_size};
}

}  // namespace

PrintResult RawPrinter::Print(const PrintedPage& page, PrinterWait& wait) {
  if (device_.TakeError()) return Progress(page, page.delivered, false, false);
  const std::string bytes = PageBytes(page);
  const std::size_t before = std::min(page.delivered, bytes.size());
  std::size_t delivered = before + device_.Write(std::string_view(bytes).substr(before), wait);
  const bool printed = !device_.TakeError() && delivered == bytes.size();
  // A file gets the page whole or not at all.
  if (!printed && device_.TakeBackLastWrite()) delivered = before;
  return Progress(page, delivered, true, printed);
}

}  // namespace taviro
