/*
 * Builds FAT images by running mkfs.fat and mtools, edits their directory entries byte by byte,
 * and attaches them as loop devices. Failures of the tools come back as false or as an empty
 * device path, so a test can tell that the system lacks what it needs.
 */
#include "support/disk_image.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/processes/child_process.hpp"

namespace taviro::testing {

namespace {

std::string MkfsFat() {
  // The sbin folders are often missing from an ordinary user's PATH, so they are tried by full
  // path first.
  for (const char* candidate : {"/usr/sbin/mkfs.fat", "/sbin/mkfs.fat"}) {
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return "mkfs.fat";
}

}  // namespace

bool MakeFatImage(const std::string& folder, const std::string& image, int fat_bits,
                  const std::vector<std::string>& mkfs_options) {
  const std::string kilobytes = fat_bits == 12 ? "1440" : fat_bits == 16 ? "16384" : "40960";
  // With -C, mkfs.fat creates the file itself and refuses one that already exists.
  std::filesystem::remove(image);
  std::vector<std::string> make = {MkfsFat(), "-C", "-F", std::to_string(fat_bits)};
  make.insert(make.end(), mkfs_options.begin(), mkfs_options.end());
  make.insert(make.end(), {image, kilobytes});
  const ChildResult made = RunChild(make, {}, 0);
  if (!made.started || made.exit_status != 0) return false;
  std::vector<std::string> copy = {"mcopy", "-i", image};
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) copy.push_back(entry.path().string());
  }
  // Only "mcopy -i image" is there, so the folder had no files. The empty image is a success, and
  // mcopy would fail without a source.
  if (copy.size() == 3) return true;
  copy.push_back("::/");
  return RunMtools(copy);
}

bool RunMtools(const std::vector<std::string>& args) {
  const ChildResult run = RunChild(args, {"MTOOLSRC=/dev/null", "HOME=/dev/null"}, 0);
  return run.started && run.exit_status == 0;
}

bool RenameDirectoryEntry(const std::string& image, std::string_view from, std::string_view to,
                          std::uint8_t case_flags) {
  std::string bytes;
  {
    std::ifstream in(image, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t at = bytes.find(from);
  // Equal lengths keep every later byte of the image in its place.
  if (at == std::string::npos || to.size() != from.size() || at + 12 >= bytes.size()) {
    return false;
  }
  bytes.replace(at, to.size(), to);
  // In a FAT directory entry the name takes bytes 0 to 10, the attributes byte 11 and the case
  // bits byte 12. Bits already set are kept.
  bytes[at + 12] = static_cast<char>(static_cast<std::uint8_t>(bytes[at + 12]) | case_flags);
  std::ofstream out(image, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

LoopDevice::LoopDevice(const std::string& image) {
  const ChildResult set_up = RunChild({"losetup", "--find", "--show", image}, {}, 256);
  // The path stays empty on failure, which tells the destructor that there is nothing to detach.
  if (!set_up.started || set_up.exit_status != 0) return;
  path_.assign(set_up.output.begin(), set_up.output.end());
  while (!path_.empty() && (path_.back() == '\n' || path_.back() == '\r')) path_.pop_back();
}

LoopDevice::~LoopDevice() {
  if (!path_.empty()) RunChild({"losetup", "--detach", path_}, {}, 0);
}

}  // namespace taviro::testing
