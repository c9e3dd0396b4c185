// Writes a roster and result files from a readable description (demo and test disks).
#pragma once

namespace taviro {}  // Stub: replaced by the disk writer.
