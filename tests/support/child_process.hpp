// Runs a test's body in a child process, so that a hang or a deadly signal fails the
// test instead of stopping the whole run.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace taviro::testing {

// The child's exit code, or minus the signal that ended it (-SIGKILL after 10 s). The
// body may use EXPECT_*: their messages show, and it can return HasFailure().
int InChild(const std::function<int()>& body);

// Polls for up to 5 s until no process's command line (its arguments, NUL between them)
// holds the bytes: a process killed ends when it is next scheduled. False when one does.
bool NoProcessSoon(const std::string& command_line_bytes);

// Whether the process holds a file open in the folder (a path that starts with it): a
// file being written there, named or not yet.
bool HoldsFileIn(pid_t pid, const std::string& folder);

}  // namespace taviro::testing
