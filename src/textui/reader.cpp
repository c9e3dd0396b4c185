#include "textui/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/terminal/terminal.hpp"
#include "textui/format.hpp"
#include "textui/ui.hpp"

namespace taviro {

namespace {

// The screen has no cursor of its own: the cell under the editing cursor is shown with
// its foreground and background swapped.
std::uint8_t CursorAttr(std::uint8_t attr) {
  const auto swapped = static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
  return (swapped >> 4) == (swapped & 0x0F) ? std::uint8_t{0x70} : swapped;
}

// Edits the field until Enter gives a text that `accept` takes (the bell and another
// edit otherwise) or until Esc. `allowed` tells the characters that may be typed.
std::optional<std::string> EditField(Ui& ui, const NumberField& field, std::string text,
                                     const std::function<bool(char)>& allowed,
                                     const std::function<bool(const std::string&)>& accept) {
  Screen& screen = ui.screen;
  const int field_col = field.col + static_cast<int>(field.prompt.size());
  const auto width = static_cast<std::size_t>(std::max(field.width, 1));
  auto draw = [&](std::optional<std::size_t> cursor) {
    screen.FastWrite(field.prompt, field.row, field.col, field.prompt_attr);
    std::string shown = text;
    shown.resize(width, ' ');
    screen.FastWrite(shown, field.row, field_col, field.field_attr);
    if (cursor) {
      const int col = field_col + static_cast<int>(std::min(*cursor, width - 1));
      screen.ChangeAttribute(1, field.row, col, CursorAttr(field.field_attr));
    }
  };

  const std::string start_text = text;
  std::size_t pos = 0;
  bool touched = false;  // the first character typed into an untouched field replaces it
  for (;;) {
    draw(pos);
    const KeyCode k = ui.ReadKeyCode();
    if (k == key::kEnter) {
      if (accept(text)) {
        draw(std::nullopt);
        return text;
      }
      ui.Beep();
      continue;
    }
    if (k == key::kEsc) {
      text = start_text;
      draw(std::nullopt);
      return std::nullopt;
    }

    if (k == key::kLeft) {
      if (pos > 0) --pos;
    } else if (k == key::kRight) {
      if (pos < text.size()) ++pos;
    } else if (k == key::kHome) {
      pos = 0;
    } else if (k == key::kEnd) {
      pos = text.size();
    } else if (k == key::kBackspace) {
      if (pos > 0) text.erase(--pos, 1);
    } else if (k == key::kDel) {
      if (pos < text.size()) text.erase(pos, 1);
    } else if (k >= 32 && k < 127 && allowed(static_cast<char>(k))) {
      if (!touched && pos == 0) text.clear();
      if (text.size() < width) text.insert(pos++, 1, static_cast<char>(k));
    } else {
      continue;  // any other key leaves the field as it is
    }
    touched = true;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
  T value{};
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first == last) return std::nullopt;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(const std::string& text) {
  // Digits with at most one decimal point; the digits may stand on either side of it.
  if (std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  if (std::none_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; })) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The last decimal shown is rounded halves away from zero.
std::string FormatReal(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 9);
  const double scale = std::pow(10.0, decimals);
  char buffer[64];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, RoundHalfAway(value * scale) / scale);
  return std::string(buffer, static_cast<std::size_t>(std::clamp(length, 0, 63)));
}

}  // namespace

ReadResult<long> ReadInteger(Ui& ui, const NumberField& field, long lowest, long highest,
                             long start) {
  std::optional<long> read;
  const auto edited = EditField(
      ui, field, std::to_string(start), [](char c) { return IsDigit(c) || c == '-'; },
      [&](const std::string& text) {
        // from_chars takes a leading minus sign but no plus sign.
        read = ParseWhole<long>(text);
        return read && *read >= lowest && *read <= highest;
      });
  if (!edited) return {start, true};
  return {*read, false};
}

ReadResult<unsigned long> ReadUnsigned(Ui& ui, const NumberField& field, unsigned long lowest,
                                       unsigned long highest, unsigned long start) {
  std::optional<unsigned long> read;
  const auto edited =
      EditField(ui, field, std::to_string(start), IsDigit, [&](const std::string& text) {
        read = ParseWhole<unsigned long>(text);
        return read && *read >= lowest && *read <= highest;
      });
  if (!edited) return {start, true};
  return {*read, false};
}

ReadResult<double> ReadReal(Ui& ui, const NumberField& field, double lowest, double highest,
                            double start, int decimals) {
  std::optional<double> read;
  const auto edited = EditField(
      ui, field, FormatReal(start, decimals), [](char c) { return IsDigit(c) || c == '.'; },
      [&](const std::string& text) {
        read = ParseReal(text);
        return read && *read >= lowest && *read <= highest;
      });
  if (!edited) return {start, true};
  return {*read, false};
}

}  // namespace taviro
