// Programs run by the program: cut short at their time limit, at the watcher's word or
// once they have given what is wanted, and given a descriptor and an environment.
#include "platform/processes/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using namespace std::chrono_literals;

// The cap of 65536 bytes is far above what the short commands here print; a test that needs the
// cap itself to act sets a smaller one.
ChildRequest Request(std::vector<std::string> argv) {
  ChildRequest request;
  request.argv = std::move(argv);
  request.max_output = 1 << 16;
  return request;
}

TEST(ChildProcessTest, AChildCutShortEnds) {
  struct Case {
    const char* what;
    ChildRequest request;
    ChildEnd end;
    std::size_t output;
  };
  // cat never reaches the end of /dev/zero, so only end_at_max_output can end this child, and the
  // result must hold exactly 1664 bytes.
  ChildRequest endless = Request({"cat", "/dev/zero"});
  endless.max_output = 1664;
  endless.end_at_max_output = true;
  ChildRequest slow = Request({"sleep", "60"});
  slow.time_limit = 100ms;
  // A child that goes on after SIGTERM (mtools waiting in open() does) is killed.
  ChildRequest deaf = Request({"sh", "-c", "trap '' TERM; echo ready; exec sleep 60"});
  // The limit leaves the shell time to set its trap and print "ready" with its newline, the 6
  // bytes expected below. An ignored signal stays ignored across exec, so the sleep is deaf too.
  deaf.time_limit = 200ms;
  ChildRequest watched = Request({"sleep", "60"});
  int asked = 0;
  // Calls 1 and 2 answer true and call 3 answers false. The copies of this request share the
  // counter by reference, so the final check for 3 also shows that the watcher is not asked again
  // after its refusal.
  watched.keep_running = [&asked] { return ++asked < 3; };
  const Case cases[] = {
      {"endless output", endless, ChildEnd::kOutputFull, 1664},
      {"past its time", slow, ChildEnd::kTimedOut, 0},
      {"deaf to SIGTERM", deaf, ChildEnd::kTimedOut, 6},
      {"stopped by the watcher", watched, ChildEnd::kStopped, 0},
  };
  for (const Case& c : cases) {
    const ChildResult result = RunChild(c.request);
    EXPECT_TRUE(result.started) << c.what;
    EXPECT_EQ(result.end, c.end) << c.what;
    EXPECT_EQ(result.output.size(), c.output) << c.what;
  }
  EXPECT_EQ(asked, 3);
}

TEST(ChildProcessTest, TheChildGetsOurDescriptorAndItsOwnEnvironment) {
  testing::TempDir dir;
  dir.Write("image", "the bytes of the image");
  const int fd = ::open(dir.File("image").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Renamed and replaced: the descriptor still reads the file that was opened.
  std::filesystem::rename(dir.File("image"), dir.File("old"));
  dir.Write("image", "another file");
  // The second pass asks for the same number on both sides. dup2 on equal numbers changes nothing
  // and would leave close-on-exec set, so the child would lose the descriptor at exec unless this
  // case is handled apart.
  for (const int theirs : {3, fd}) {
    ChildRequest request = Request({"/bin/cat", "/dev/fd/" + std::to_string(theirs)});
    request.descriptors = {{fd, theirs}};
    const ChildResult read = RunChild(request);
    EXPECT_EQ(read.exit_status, 0) << theirs;
    EXPECT_EQ(std::string(read.output.begin(), read.output.end()), "the bytes of the image")
        << theirs;
  }
  ::close(fd);

  ChildRequest env = Request({"/usr/bin/env"});
  // The exact comparison below shows that this list replaces the inherited environment instead of
  // adding to it.
  env.environment = std::vector<std::string>{"A=1", "B=2"};
  const ChildResult listed = RunChild(env);
  EXPECT_EQ(std::string(listed.output.begin(), listed.output.end()), "A=1\nB=2\n");
}

TEST(ChildProcessTest, FindInPathGivesAnAbsolutePathOfAnExecutable) {
  testing::TempDir dir;
  for (const char* folder : {"a", "b"}) std::filesystem::create_directory(dir.File(folder));
  std::ofstream(dir.File("a/tool")) << "not executable";
  std::ofstream(dir.File("b/tool")) << "#!/bin/sh\n";
  std::filesystem::permissions(dir.File("b/tool"), std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer getenv gave.
  const std::string before = std::getenv("PATH");
  const auto cwd = std::filesystem::current_path();
  // The PATH entries "a" and "b" are relative and resolve only from here. a/tool comes first but
  // has no execute bit, so the search must pass over it and give b/tool as an absolute path.
  std::filesystem::current_path(dir.path());
  ::setenv("PATH", "a:b:/usr/bin", 1);
  const auto found = FindInPath("tool");
  const auto missing = FindInPath("no-such-tool-here");
  ::setenv("PATH", before.c_str(), 1);
  // PATH and the working directory are restored before the ASSERT, which returns on failure and
  // would otherwise leave both changed for later tests.
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(found);
  EXPECT_EQ(std::filesystem::path(*found), std::filesystem::path(dir.File("b/tool")));
  EXPECT_FALSE(missing);
}

}  // namespace
}  // namespace taviro
