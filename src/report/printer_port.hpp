// The printer port: where printed pages go. A page arrives as the cells of the screen
// with the printer decisions already made (set-up string before it, page eject before
// it); each destination turns it into what its printer takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cells.hpp"

namespace taviro {

struct PrintedPage {
  ScreenCells cells;                  // the 25 rows, byte and glyph set per cell
  std::optional<std::string> setup;   // the set-up string, before the first page
  std::optional<std::uint8_t> eject;  // the page-eject character, before every other page
};

struct PrintResult {
  // The printer was ready and was sent the page (false: it had an error pending from
  // before and was sent nothing).
  bool sent = false;
  // Every byte of the page reached the printer.
  bool printed = false;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual PrintResult Print(const PrintedPage& page) = 0;
  // Forgets an error the printer reported outside a page.
  virtual void ClearError() = 0;
};

}  // namespace taviro
