/*
 * Turns a printed page into bytes and sends them to a device, so that a page cut short can be
 * resumed. StreamPrinter encodes the page with the function it was given, skips the bytes the
 * printer already holds and writes the rest. Progress derives the result's flags from the byte
 * count, which comes back with the page on a retry.
 */
#include "report/raw_printer.hpp"

#include <algorithm>
#include <string_view>

#include "codepage/cp850.hpp"
#include "codepage/cp850_glyphs.hpp"

namespace taviro {

namespace {

constexpr std::size_t kPageBytes = kScreenRows * (kScreenCols + 2) + 4;

// With a 3-byte set-up string, 3 delivered bytes mean the string is taken but the page not begun;
// the 4th byte begins it.
PrintResult Progress(const PageBytes& page, std::size_t delivered, bool sent, bool printed,
                     bool has_setup) {
  return {sent,
          printed,
          delivered,
          has_setup && delivered >= page.setup_size,
          delivered > page.setup_size,
          {}};
}

}  // namespace

// The page's whole byte stream, in one buffer: one write sends it. The course's stream
// is the same wherever it starts.
PageBytes RawPageBytes(const PrintedPage& page, bool /*opens_document*/) {
  PageBytes out;
  out.setup_size = page.setup ? page.setup->size() : 0;
  out.bytes.reserve(out.setup_size + 1 + kPageBytes);
  if (page.setup) out.bytes += *page.setup;
  if (page.eject) out.bytes.push_back(static_cast<char>(*page.eject));
  for (const auto& row : page.cells) {
    for (const Cell& cell : row) out.bytes.push_back(static_cast<char>(cell.ch));
    out.bytes += "\r\n";
  }
  out.bytes += "\r\n\r\n";
  return out;
}

PageBytes TextPageBytes(const PrintedPage& page, bool opens_document) {
  PageBytes out;
  if (page.eject && !opens_document) out.bytes.push_back('\f');
  for (const auto& row : page.cells) {
    std::string line;
    for (const Cell& cell : row) AppendUtf8(line, Cp850Glyph(cell.ch, cell.line_drawing));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.bytes += line + "\n";
  }
  return out;
}

PrintResult StreamPrinter::Print(const PrintedPage& page, PrinterWait& wait) {
  // Asked only while nothing of the page is delivered: a different answer on a later attempt would
  // add or drop the form feed, and the delivered count would point at the wrong byte.
  if (page.delivered == 0) page_opens_document_ = device_.AtDocumentStart();
  const PageBytes bytes = encoding_(page, page_opens_document_);
  const bool has_setup = page.setup.has_value();
  if (device_.TakeError()) return Progress(bytes, page.delivered, false, false, has_setup);
  const std::size_t before = std::min(page.delivered, bytes.bytes.size());
  std::size_t delivered =
      before + device_.Write(std::string_view(bytes.bytes).substr(before), wait);
  // TakeError stands first so that it runs after a short write too, and the error does not stay
  // pending for the next attempt.
  const bool printed = !device_.TakeError() && delivered == bytes.bytes.size();
  // A file gets the page whole or not at all.
  if (!printed && device_.TakeBackLastWrite()) delivered = before;
  PrintResult result = Progress(bytes, delivered, true, printed, has_setup);
  if (!printed) result.cause = device_.ErrorText();
  return result;
}

std::string StreamPrinter::EndReport(PrinterWait& wait) {
  return device_.Finish(wait);
}

}  // namespace taviro
