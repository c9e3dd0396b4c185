// Fuzzes the parsers of mdir's listings (an image's names, bare and with their sizes, as
// mtools writes them).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "platform/files/disk.hpp"

namespace taviro {
namespace {

using fuzz::Check;

// A name as every other part of the program may take it: never empty, "." or "..",
// never holding a folder separator or a control byte (NUL, CR, LF...).
bool IsPlain(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127 || c == '/';
  });
}

bool IsPlainFolder(const std::string& folder) {
  if (folder.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = folder.find('/', start);
    if (!IsPlain(folder.substr(start, slash == std::string::npos ? slash : slash - start))) {
      return false;
    }
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The listing mdir would write for the entries.
std::string Listing(const std::vector<DirectoryEntry>& entries) {
  std::string text;
  for (const DirectoryEntry& e : entries) {
    text +=
        "::/" + (e.folder.empty() ? "" : e.folder + "/") + e.name + (e.is_folder ? "/" : "") + "\n";
  }
  return text;
}

}  // namespace
}  // namespace taviro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taviro;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::vector<DirectoryEntry> entries = ParseMdirListing(bytes);
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check(entries.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
        "at most one entry a line");
  for (const DirectoryEntry& e : entries) {
    Check(IsPlain(e.name), "a name holds no '/', no control byte, and is not . or ..");
    Check(IsPlainFolder(e.folder), "a folder path is plain names between '/'");
    Check(text.find(e.name) != std::string::npos, "a name is taken from the listing");
  }
  // The entries written back as a listing give the same entries.
  const std::string again = Listing(entries);
  const auto reparsed = ParseMdirListing(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(again.data()), again.size()));
  Check(reparsed == entries, "a listing of the entries parses to the same entries");

  const std::vector<DirectoryEntry> sized = ParseMdirLongListing(bytes);
  Check(sized.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
        "at most one sized entry a line");
  for (const DirectoryEntry& e : sized) {
    Check(IsPlain(e.name),
          "a sized entry's name holds no '/', no control byte, and is not . or ..");
    Check(e.folder.empty(), "a sized entry is the root's");
    Check(!e.is_folder || e.size == 0, "a folder has no size");
  }
  return 0;
}
