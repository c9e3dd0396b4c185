#include "platform/record_file.hpp"

namespace taviro {

std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string&, int) { return {}; }
bool IsReadableFile(const std::string&) { return false; }

}  // namespace taviro
