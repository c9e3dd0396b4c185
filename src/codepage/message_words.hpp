// The words the program's French messages are made of, in UTF-8: a name between
// guillemets and a count with its noun.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace taviro {

// « text »: a file, disk, option or value a message names.
std::string Quoted(std::string_view text);

// "0 élève", "1 élève", "2 élèves": French puts 0 in the singular, as 1.
std::string Counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace taviro
