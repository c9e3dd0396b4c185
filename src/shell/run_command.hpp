// taviro --run [CHOICE]... [SAMPLE]... [--printer=DEST] DISK...: the automatic run with no
// screen. The disks are read as the export reads them; then the program sets itself up as
// at start (the menus, IMP.DAT, the start-up state), over a terminal that shows nothing
// and reads no key and a clock whose delays pass at once, takes the choices and the
// sample the options give as if chosen in the menus, and runs the very run of
// Automatique > Exécution: the printer gets the same bytes, page for page.
//
// It differs where no one watches: Esc is not read; the first printer fault ends the run
// (the cause on standard error, exit 1) where the screen would try the page again; SIGINT
// and SIGTERM stop it after the page being printed, the document under way finished with
// the pages so far (exit 130, 143). Standard error gets, when it is a terminal, one line
// rewritten in place (the student, the pages so far), and at the end one summary line.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "loading/unattended_loading.hpp"
#include "shell/command_line.hpp"

namespace taviro {

// The disks read before anything else when --student names a student, to find him (the
// settings then choose him): what was read, kept for the run, or why the program cannot
// go on: a disk that cannot be read (exit 1), a name that fits no student or several
// (a usage error, exit 2).
struct DisksForStudent {
  std::optional<DisksRead> read;
  std::optional<std::string> unreadable;
  std::optional<std::string> unknown;
};
DisksForStudent ReadDisksForStudent(CommandLine& line);

// Runs it, the destination's module loaded and its file checked already (as for the
// screen); `read` holds the disks when they were read already (to find --student), else
// they are read here. `live`: standard error is a terminal. Returns the exit status.
int RunWithoutScreen(const CommandLine& line, std::optional<DisksRead> read, std::ostream& err,
                     bool live);

}  // namespace taviro
