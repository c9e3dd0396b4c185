// Reading the virtual screen back in tests, in UTF-8 so that failures are readable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/cells.hpp"
#include "textui/screen.hpp"

namespace taviro::testing {

// The text of len cells from (row, col), converted to UTF-8 as the terminal shows it.
std::string TextAt(const ScreenCells& cells, int row, int col, int len);
std::string TextAt(const Screen& screen, int row, int col, int len);
// A whole row, UTF-8.
std::string RowText(const ScreenCells& cells, int row);
std::string RowText(const Screen& screen, int row);
std::uint8_t AttrAt(const Screen& screen, int row, int col);
std::uint8_t AttrAt(const ScreenCells& cells, int row, int col);
// True when every cell of the range has the attribute.
bool AttrsAre(const Screen& screen, int row, int col, int len, std::uint8_t attr);
// The screen as 25 lines of UTF-8, for failure messages.
std::string Dump(const ScreenCells& cells);
// A UTF-8 text padded with blanks to width screen columns, as TextAt reads it back.
std::string PadUtf8(const char* utf8, int width);
// A UTF-8 text count times over, as a run of frame lines reads back.
std::string RepeatUtf8(std::string_view utf8, int count);
// UTF-8 to CP850 bytes (the same as Cp).
std::string Bytes(const char* utf8);

}  // namespace taviro::testing
