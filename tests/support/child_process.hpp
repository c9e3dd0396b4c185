// Runs a piece of a test in a child process, so that a hang or a deadly signal fails
// the test instead of stopping the whole run, and so that limits set for it
// (setrlimit) stay in the child.
#pragma once

#include <functional>

namespace taviro::testing {

// The body's result as the child's exit code, or minus the signal that ended it;
// -SIGKILL when it was still running after 10 seconds.
int InChild(const std::function<int()>& body);

}  // namespace taviro::testing
