#include "report/printer_settings.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/files/record_file.hpp"

namespace taviro {

namespace {

// Two lines are all that is read: a bounded read covers them (a longer set-up line is
// cut at 255 bytes anyway).
constexpr std::size_t kReadLimit = 4096;
constexpr std::size_t kLongestSetup = 255;

// The number that opens the first line of IMP.DAT: leading blanks, then digits up to a
// blank or the end of the line. What follows the blank (a comment) is skipped.
std::optional<long> ParseNumberLine(std::string_view line) {
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  line = line.substr(0, line.find_first_of(" \t"));
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  long value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (ec != std::errc() || end != line.data() + line.size() || line.empty()) return std::nullopt;
  return value;
}

}  // namespace

void ParsePrinterSettings(std::span<const std::uint8_t> bytes, PrinterState& printer) {
  std::string text(bytes.begin(), bytes.end());
  // A DOS text file ends at its first Ctrl-Z.
  if (const auto eof = text.find('\x1a'); eof != std::string::npos) text.resize(eof);

  auto take_line = [&text](std::size_t& pos) {
    const std::size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  std::size_t pos = 0;
  const auto number = ParseNumberLine(take_line(pos));
  // A first line that is not a number makes the file unusable: the defaults stay.
  if (!number) return;
  printer.eject_char = static_cast<std::uint8_t>(static_cast<unsigned long>(*number) & 0xFF);
  std::string setup = take_line(pos);
  if (setup.size() > kLongestSetup) setup.resize(kLongestSetup);
  printer.setup = setup;
}

void ReadPrinterSettings(const std::string& path, PrinterState& printer) {
  if (const auto bytes = ReadFileStart(path, kReadLimit)) ParsePrinterSettings(*bytes, printer);
}

}  // namespace taviro
