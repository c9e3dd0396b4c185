// A fresh directory under /tmp, removed with everything in it at the end of the test.
#pragma once

#include <string>
#include <vector>

namespace taviro::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory with a trailing slash.
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  // The names of what the directory holds, hidden ones included, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// The bytes of the file; empty when there is none.
std::string ReadAll(const std::string& path);

}  // namespace taviro::testing
