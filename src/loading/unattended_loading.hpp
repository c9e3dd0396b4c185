// The disks named on the command line read with no screen, as the " Fichiers " command
// reads them: the export and the automatic run with no screen load their students so.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "loading/disk_pass.hpp"
#include "models/student.hpp"
#include "platform/files/disk.hpp"

namespace taviro {

struct DisksRead {
  StudentData data;    // the students in load order, the roster name table sorted
  LoadingTally tally;  // over all the disks
};

// Reads the disks in order. A disk that cannot be read, or whose roster cannot be, stops
// it: its students would be missing unseen. The French reason then names the disk.
std::variant<DisksRead, std::string> ReadNamedDisks(
    const std::vector<std::unique_ptr<Disk>>& disks);

// What was read, whole, as a command without the screen ends by saying it: "26 élèves lus
// sur 2 disques ; aucun fichier refusé".
std::string ReadSummary(const DisksRead& read);

}  // namespace taviro
