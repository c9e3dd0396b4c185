/*
 * Builds a FIFO stuffed with filler bytes and later reads it empty, with filler_left_ carrying the
 * count from the constructor to Drain so that the filler can be told from what a writer added.
 */
#include "support/stalled_fifo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace taviro::testing {

StalledFifo::StalledFifo(std::string path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // The reader comes first: a non-blocking open for writing fails while no reader has the FIFO
  // open.
  reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int filler = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader_ < 0 || filler < 0) throw std::runtime_error("FIFO open failed");
  const std::string block(4096, 'x');
  for (;;) {
    const ssize_t n = write(filler, block.data(), block.size());
    if (n <= 0) break;
    filler_left_ += static_cast<std::size_t>(n);
  }
  // Whatever room a smaller write could still find is taken too.
  while (write(filler, "x", 1) == 1) ++filler_left_;
  close(filler);
}

StalledFifo::~StalledFifo() {
  if (reader_ >= 0) close(reader_);
}

std::string StalledFifo::Drain() {
  std::string got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(reader_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  // A pipe keeps its order, so the filler is at the front: with 4096 left and 4100 read, the last
  // 4 are returned.
  const std::size_t filler = std::min(filler_left_, got.size());
  filler_left_ -= filler;
  return got.substr(filler);
}

}  // namespace taviro::testing
