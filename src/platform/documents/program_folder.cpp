/*
 * The kernel's /proc/self/exe link gives the program's path, which is cut at its last slash and
 * joined to relative paths from the build settings; a failed link read passes through as empty
 * results.
 */
#include "platform/documents/program_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/system/build_settings.hpp"

namespace taviro {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder at `relative` from the program's folder, without its ".." steps.
std::string FromProgram(const std::string& folder, const char* relative) {
  // Done on the text alone, without touching the disk: "/opt/bin" and "../lib" give "/opt/lib".
  return (std::filesystem::path(folder) / relative).lexically_normal().string();
}

}  // namespace

std::string ProgramPath() {
  std::array<char, 4096> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  // readlink writes no terminating null: the returned length bounds the string.
  return std::string(path.data(), static_cast<std::size_t>(length));
}

std::string ProgramFolder() {
  const std::string program = ProgramPath();
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::vector<std::string> ModuleFolders() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  return {folder, FromProgram(folder, build::kModuleFolder)};
}

std::string DemoDisksFolder() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  for (const std::string& demo : {folder + "/demo", FromProgram(folder, build::kDemoFolder)}) {
    if (IsFolder(demo)) return demo + "/";
  }
  return {};
}

}  // namespace taviro
