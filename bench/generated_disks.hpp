// The disks the growth benchmarks read: generated students, 40 a disk, each a folder.
#pragma once

#include <string>
#include <vector>

#include "disk_writer.hpp"
#include "support/full_student.hpp"
#include "support/temp_dir.hpp"

namespace taviro::bench {

inline constexpr int kDiskStudents = 40;

// A student far into the course or just begun, by his number: every plan from 1 to 13.
inline disk::StudentFile GeneratedStudent(int index) {
  return testing::FullStudent(1 + index % kDiskStudents, index, 1 + index % 13);
}

// That many generated students on disks written in `dir` ("disk0/", "disk1/", ...): the
// folders, in order.
inline std::vector<std::string> WriteGeneratedDisks(const testing::TempDir& dir, int students) {
  std::vector<std::string> folders;
  for (int first = 0; first < students; first += kDiskStudents) {
    disk::Disk d;
    for (int i = first; i < first + kDiskStudents && i < students; ++i) {
      d.students.push_back(GeneratedStudent(i));
    }
    folders.push_back(dir.path() + "disk" + std::to_string(folders.size()) + "/");
    disk::WriteDisk(d, folders.back());
  }
  return folders;
}

}  // namespace taviro::bench
