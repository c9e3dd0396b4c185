// Whether the program has a terminal to draw on and read keys from.
#pragma once

namespace taviro {

// Standard input and standard output are both a terminal.
bool StandardStreamsAreTerminals();
// Standard error is a terminal: a line there can be rewritten in place.
bool StandardErrorIsTerminal();

}  // namespace taviro
