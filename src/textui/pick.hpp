// The pick window: a framed list of items, moved through with the arrow keys, with an
// optional search by typed characters and a more mark on the bottom frame line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "textui/screen.hpp"

namespace taviro {

struct Ui;

struct PickColours {
  std::uint8_t window = 0x70;
  std::uint8_t frame = 0x70;
  std::uint8_t header = 0x70;
  std::uint8_t current = 0x0F;
};

struct PickRequest {
  std::function<std::string(int)> item_text;  // item 1 to count, CP850
  int count = 0;
  Rect rect;  // the window shows min(rows inside rect, count) items
  bool framed = true;
  PickColours colours;
  std::string header;
  bool search = false;
};

struct PickResult {
  bool made = true;  // false when memory ran out
  bool by_enter = false;
  int current = 1;
  int first = 1;  // the item on the top row when the pick ended
};

// Shows the window with item `current` current, runs it until Enter or Esc, and
// takes the window off the screen again. `first` is the item wanted on the top row
// (0: scrolled only as far as `current` needs), so that a list shown again after Enter
// looks as it did.
PickResult Pick(Ui& ui, const PickRequest& request, int current, int first = 0);

}  // namespace taviro
