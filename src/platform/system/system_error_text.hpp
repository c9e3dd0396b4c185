// The system's reason for a failed file or pipe operation, in French for the user:
// the C library's texts follow the locale, which need not be French or installed.
#pragma once

#include <string>

namespace taviro {

// "permission refusée" for EACCES; an errno without a text of its own gives
// "erreur système N".
std::string SystemErrorText(int errno_value);

}  // namespace taviro
