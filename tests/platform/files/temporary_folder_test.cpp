// The private folder an image's files are copied into: 0700, and gone with its files
// whatever ends its use, a signal included, even while a child still writes there.
#include "platform/files/temporary_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/processes/child_process.hpp"
#include "support/child_process.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

namespace fs = std::filesystem;

// TMPDIR set to the test's own folder, so that what is left there can be seen.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  testing::TempDir dir;

 private:
  testing::ScopedEnv tmpdir_{"TMPDIR", dir.path().c_str()};
};

TEST_F(TemporaryFolderTest, IsPrivateAndGoesWithItsFiles) {
  std::string path;
  {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.made());
    path = folder.path();
    EXPECT_EQ(path.rfind(dir.path() + "taviro-", 0), 0u) << path;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ofstream(path + "ELEV01.DAT") << "x";
    std::ofstream(path + ".hidden") << "y";
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(dir.Names().empty());
}

// A signal while a child fills the folder with files as fast as it can: the child is
// ended first, then the folder goes, and the signal ends the program as it would have.
TEST_F(TemporaryFolderTest, AnEndingSignalEndsItsWriterAndRemovesIt) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const int ended = testing::InChild([&] {
      TemporaryFolder folder;
      if (!folder.made()) return 1;
      ChildRequest request;
      request.argv = {"/bin/sh", "-c", "i=0; while :; do : > \"$0/f$i\"; i=$((i+1)); done",
                      folder.path()};
      request.started = [&folder](int pid) { folder.SetWriter(pid); };
      int turns = 0;
      request.keep_running = [&] {
        // The writer has made some files: the signal comes now.
        if (++turns == 5) ::raise(sig);
        return true;
      };
      RunChild(request);
      return 2;
    });
    EXPECT_EQ(ended, -sig) << sig;
    EXPECT_TRUE(dir.Names().empty()) << sig;
    EXPECT_TRUE(testing::NoProcessSoon("i=0; while :; do")) << sig;
  }
}

}  // namespace
}  // namespace taviro
