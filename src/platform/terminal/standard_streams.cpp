/*
 * Asks isatty about the standard descriptors afresh on each call.
 */
#include "platform/terminal/standard_streams.hpp"

#include <unistd.h>

namespace taviro {

bool StandardStreamsAreTerminals() {
  // Piping either one gives false.
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace taviro
