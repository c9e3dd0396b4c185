#include "support/disk_image.hpp"

#include <filesystem>
#include <vector>

#include "platform/child_process.hpp"

namespace taviro::testing {

namespace {

std::string MkfsFat() {
  for (const char* candidate : {"/usr/sbin/mkfs.fat", "/sbin/mkfs.fat"}) {
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return "mkfs.fat";
}

}  // namespace

bool MakeFatImage(const std::string& folder, const std::string& image, int fat_bits) {
  const std::string kilobytes = fat_bits == 12 ? "1440" : fat_bits == 16 ? "16384" : "40960";
  std::filesystem::remove(image);
  const ChildResult made =
      RunChild({MkfsFat(), "-C", "-F", std::to_string(fat_bits), image, kilobytes}, {}, 0);
  if (!made.started || made.exit_status != 0) return false;
  std::vector<std::string> copy = {"mcopy", "-i", image};
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) copy.push_back(entry.path().string());
  }
  if (copy.size() == 3) return true;
  copy.push_back("::/");
  const ChildResult copied = RunChild(copy, {"MTOOLSRC=/dev/null"}, 0);
  return copied.started && copied.exit_status == 0;
}

LoopDevice::LoopDevice(const std::string& image) {
  const ChildResult set_up = RunChild({"losetup", "--find", "--show", image}, {}, 256);
  if (!set_up.started || set_up.exit_status != 0) return;
  path_.assign(set_up.output.begin(), set_up.output.end());
  while (!path_.empty() && (path_.back() == '\n' || path_.back() == '\r')) path_.pop_back();
}

LoopDevice::~LoopDevice() {
  if (!path_.empty()) RunChild({"losetup", "--detach", path_}, {}, 0);
}

}  // namespace taviro::testing
