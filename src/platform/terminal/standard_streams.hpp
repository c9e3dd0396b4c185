// Whether the program has a terminal to draw on and read keys from.
#pragma once

namespace taviro {

// Standard input and standard output are both a terminal.
bool StandardStreamsAreTerminals();

}  // namespace taviro
