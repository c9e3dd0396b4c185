// Where printed pages go, as the user names it: [FORMAT:]TARGET, TARGET a file or
// "|COMMAND" (a command line of the user's own, run by /bin/sh -c).
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace taviro {

enum class PageFormat {
  kRaw,   // the printer's byte stream, as the course's printers take it
  kText,  // UTF-8 text, a form feed at each page eject
  kPdf,   // an A4 document, the pages between two ejects on one sheet
};

struct Destination {
  PageFormat format = PageFormat::kRaw;
  std::string target;    // a file name, or the command line
  bool command = false;  // target is a command line
};

// The destination, or the French reason it cannot be used: an unknown format, an
// empty target, a file in a folder that does not exist or cannot be written, a folder.
std::variant<Destination, std::string> ParseDestination(std::string_view text);

}  // namespace taviro
