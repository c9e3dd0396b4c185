// Where the running program is, and the folders of the files that come with it: beside
// it in a build folder, or where an installation puts them, found from its own folder
// (the paths of build_settings.hpp), so that an installed tree works under any prefix.
#pragma once

#include <string>
#include <vector>

namespace taviro {

// The running program's own file, from the kernel rather than argv[0], which a caller
// chooses; empty when it cannot be told.
std::string ProgramPath();
// Its folder; empty when it cannot be told.
std::string ProgramFolder();

// The folders where the program's modules are looked for, in order: its own folder
// (a build folder), then the installed one; none when the program's folder is unknown.
std::vector<std::string> ModuleFolders();

// The folder of the demo disks, with its trailing slash: demo/ beside the program (a
// build folder), else the installed one; empty when neither exists.
std::string DemoDisksFolder();

}  // namespace taviro
