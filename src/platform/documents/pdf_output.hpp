// Where a PDF's bytes go, and how making one ended. Kept apart from the screen's cells so
// that the documents' assembly, built against qpdf's headers, includes nothing more.
#pragma once

#include <cstddef>
#include <string>

namespace taviro {

struct PdfResult {
  bool ok = false;
  std::string error;    // French, for the user; empty when ok
  int write_error = 0;  // the errno of a failed write, else 0
};

// Where a document's bytes go: a descriptor (a file, pipe or socket, which stays open)
// or a string in memory.
struct PdfOutput {
  int fd = -1;
  std::string* bytes = nullptr;
  int error = 0;  // the errno of the first failed write

  // False once a write has failed.
  bool Write(const unsigned char* data, std::size_t length);
  // The system's reason for the failed write.
  PdfResult Failure() const;
};

// A bookmark of a report: its depth (0 the report itself, 1 under it...), its title
// (UTF-8) and the report's sheet it opens, counted from 0.
struct PdfBookmark {
  int level = 0;
  std::string title;
  std::size_t sheet = 0;
};

}  // namespace taviro
