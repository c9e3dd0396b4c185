// A FIFO whose reader has stopped reading: its pipe is full, so a writer that does
// not block gets no byte in until the test drains it.
#pragma once

#include <string>

namespace taviro::testing {

class StalledFifo {
 public:
  // Makes the FIFO at path, opens its reader and fills the pipe.
  explicit StalledFifo(std::string path);
  ~StalledFifo();
  StalledFifo(const StalledFifo&) = delete;
  StalledFifo& operator=(const StalledFifo&) = delete;

  // Reads every byte the pipe holds now: the reader catches up. The bytes that filled
  // the pipe are not returned.
  std::string Drain();

 private:
  std::string path_;
  int reader_ = -1;
  std::size_t filler_left_ = 0;
};

}  // namespace taviro::testing
