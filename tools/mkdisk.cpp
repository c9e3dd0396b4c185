// mkdisk DESCRIPTION OUTDIR: writes the course disk described in DESCRIPTION (the text
// format described in the README) into OUTDIR, which is created when missing. Installed,
// it is taviro-mkdisk: its messages name it as it was called.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "disk_writer.hpp"

int main(int argc, char** argv) {
  const std::string name =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("mkdisk");
  if (argc != 3) {
    std::cerr << "usage: " << name << " DESCRIPTION OUTDIR\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const taviro::disk::Disk disk = taviro::disk::ParseDisk(text.str());
    for (const std::string& note : taviro::disk::ProgressMismatches(disk)) {
      std::cerr << argv[1] << ": warning: " << note << "\n";
    }
    taviro::disk::WriteDisk(disk, argv[2]);
  } catch (const taviro::disk::DescriptionError& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
