/*
 * Makes short-lived files and folders under the root that TMPDIR or /tmp gives: a file has no name
 * once it is handed over, a folder goes with its object.
 */
#include "platform/files/temporary_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace taviro {

std::string TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  // With the loop below, "/var/tmp//" becomes "/var/tmp", while "/" alone keeps its slash.
  std::string folder = root != nullptr && root[0] == '/' ? root : "/tmp";
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return folder;
}

bool NoUnnamedFiles(int error) {
  // A kernel that does not know O_TMPFILE sees a folder opened for writing and answers EISDIR.
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

int OpenUnnamedTemporaryFile(int& error) {
  const std::string root = TemporaryRoot();
  int fd = ::open(root.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && NoUnnamedFiles(errno)) {
    std::string name = root + "/.taviro-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  error = fd < 0 ? errno : 0;
  return fd;
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = TemporaryRoot() + "/taviro-XXXXXX";
  // mkdtemp makes it with mode 0700: no other user sees or changes what is put there.
  if (::mkdtemp(pattern.data()) == nullptr) return;
  removed_on_signal_.emplace(pattern, RemovedOnSignal::Kind::kFolder);
  path_ = pattern + "/";
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The hold is a member, let go only after this body, so it still covers the folder during the
  // removal.
  std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::SetWriter(int pid) {
  if (removed_on_signal_) removed_on_signal_->SetWriter(pid);
}

}  // namespace taviro
