// Runs a test's body in a child process, so that a hang or a deadly signal fails the
// test instead of stopping the whole run.
#pragma once

#include <functional>

namespace taviro::testing {

// The child's exit code, or minus the signal that ended it (-SIGKILL after 10 s). The
// body may use EXPECT_*: their messages show, and it can return HasFailure().
int InChild(const std::function<int()>& body);

}  // namespace taviro::testing
