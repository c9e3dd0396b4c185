// A table command as the main loop runs it: main window off the screen, menu frame
// current. Students and session totals are built directly.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_app.hpp"

namespace taviro::testing {

// Colour table entries of the colour set.
inline constexpr std::uint8_t kColour1 = 0x0F;
inline constexpr std::uint8_t kColour2 = 0x0B;
inline constexpr std::uint8_t kColour9 = 0x3F;
// The frames' raw attribute byte.
inline constexpr std::uint8_t kFrameAttr = 0x07;

class TableTest : public ::testing::Test {
 protected:
  TableTest() {
    app.ui.windows.EraseTop(app.ui.screen);
    app.ui.frame = kMenuFrame;
  }

  // Adds a student to the list and makes him the chosen individual.
  Student& ChooseIndividual() {
    Student student;
    student.name = "DUPONT         Jean           ";
    app.data.students.push_back(student);
    app.selection.chosen_individual = app.data.students.size() - 1;
    return app.data.students.back();
  }

  void SetSample(Series series, std::vector<SessionTotal> totals, unsigned sample_count = 5) {
    app.selection.sample_count = sample_count;
    app.selection.totals[Slot(series)] = std::move(totals);
  }

  // One key for each page the table will hold on the screen.
  void LeavePages(int pages) {
    for (int i = 0; i < pages; ++i) t.terminal.Type(key::kEsc);
  }

  // The screen as it stood while page i (from 0) waited at the pager.
  const ScreenCells& Page(std::size_t i) const { return t.terminal.screens_at_read.at(i); }
  int Pages() const { return static_cast<int>(t.terminal.screens_at_read.size()); }
  std::string Text(std::size_t page, int row, int col, int len) const {
    return TextAt(Page(page), row, col, len);
  }
  std::uint8_t Attr(std::size_t page, int row, int col) const {
    return AttrAt(Page(page), row, col);
  }

  TestApp t;
  App& app = t.app;
};

}  // namespace taviro::testing
