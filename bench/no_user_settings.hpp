// The benchmarks start the program as a user would, but never with the user's own settings
// file (~/.config/taviro/taviro.conf): its sample, printer or choices would change what is
// measured, and an earlier build, which reads none, would no longer do the same work.
#pragma once

#include <stdlib.h>

namespace taviro::bench {

// Every program this benchmark starts looks for its settings in a folder that cannot
// exist (below a file), and reads none. Called first in main.
inline void KeepUserSettingsAway() {
  ::setenv("XDG_CONFIG_HOME", "/dev/null/taviro-benchmark", 1);
}

}  // namespace taviro::bench
