/*
 * Gives a test a directory of its own, whose path_ ends in a slash because File only appends a
 * name to it, with helpers to write, list and read files.
 */
#include "support/temp_dir.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace taviro::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "taviro-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so tmpl holds the real path afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open gives an iterator equal to the end one, hence the empty result.
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace taviro::testing
