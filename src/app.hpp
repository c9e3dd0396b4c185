// The program's whole state, passed by reference to every command handler.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "build_settings.hpp"
#include "data/student.hpp"
#include "histograms/scale_table.hpp"
#include "platform/printer_port.hpp"
#include "platform/terminal.hpp"
#include "sample/selection.hpp"
#include "textui/menu.hpp"
#include "textui/ui.hpp"
#include "textui/window.hpp"

namespace taviro {

// Where the program finds its files. Tests point them at a temporary directory.
struct Paths {
  std::string data_prefix = build::kDataPrefix;  // prefix of FICGEST.DAT and ELEVnn.DAT
  std::string command_processor = build::kCommandProcessor;
  std::string imp_dat = "IMP.DAT";
};

struct PrinterState {
  std::uint8_t eject_char = 12;
  std::string setup =
      "\x1b"
      "CF";
  bool setup_pending = true;
  bool eject_toggle = true;
  bool automatic_mode = false;
  // When the automatic run last showed a printed page (it shows one at most every 30 ms).
  std::chrono::steady_clock::time_point last_present{};
  // Esc typed during the automatic run: the pages still to come are not printed and the
  // run ends after the current page.
  bool stop_requested = false;
};

struct AutomaticChoices {
  std::array<bool, 9> tables{};       // 1-7 the tables T, A, B, C, D, E, F; 8 the card
  bool any_table = false;             // one of tables 1-7 set
  std::array<bool, 11> histograms{};  // measure numbers 1-10
  bool any_histogram = false;
};

struct Menus {
  Menu main;
  Menu series;
  Menu measure;
  Menu sex;
  Menu value_or_interval;
  Menu criteria;
  WindowHandle main_window = 0;
};

struct App {
  App(Terminal& terminal, Clock& clock, PrinterPort& port, Paths file_paths = {})
      : ui(terminal, clock), printer_port(port), paths(std::move(file_paths)) {}

  Ui ui;
  PrinterPort& printer_port;
  Paths paths;
  StudentData data;
  Selection selection;
  PrinterState printer;
  AutomaticChoices automatic;
  ScaleTable scales;
  Menus menus;

  // The chosen individual, or nullptr.
  const Student* Individual() const {
    return selection.chosen_individual ? &data.students[*selection.chosen_individual] : nullptr;
  }
};

}  // namespace taviro
