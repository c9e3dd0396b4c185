// The program's whole state, passed by reference to every command handler. Each
// subsystem's commands take only the parts they need, as a small struct of references
// (a context); the App gives each of them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "criteria/criteria_context.hpp"
#include "histograms/chart_context.hpp"
#include "histograms/scale_command.hpp"
#include "histograms/scale_table.hpp"
#include "loading/load_files.hpp"
#include "models/catalogue.hpp"
#include "models/sample.hpp"
#include "models/selection.hpp"
#include "models/student.hpp"
#include "platform/files/disk.hpp"
#include "platform/system/build_settings.hpp"
#include "platform/terminal/terminal.hpp"
#include "report/pager.hpp"
#include "report/printer_port.hpp"
#include "report/printer_settings.hpp"
#include "report/report_context.hpp"
#include "shell/automatic_run.hpp"
#include "shell/automatic_run_state.hpp"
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
  // The printer is a command of the user's: it may write on the terminal, which is then
  // drawn whole after each report.
  bool printer_is_command = false;
  Paths paths;
  // The disks named on the command line; none: the disk in the drive, at a prompt.
  std::vector<std::unique_ptr<Disk>> disks;
  StudentData data;
  Selection selection;
  PrinterState printer;
  AutomaticChoices automatic;
  AutomaticRunState automatic_run;
  ScaleTable scales;
  Menus menus;

  // The chosen individual, or nullptr.
  const Student* Individual() const { return ChosenIndividual(selection, data); }

  // The contexts of the subsystems' commands.
  operator PageContext() {
    return {ui, printer_port, printer, automatic_run.running ? &automatic_run : nullptr};
  }
  operator ReportContext() { return {PageContext(*this), data, selection}; }
  operator ChartContext() { return {ReportContext(*this), scales}; }
  operator LoadContext() { return {ui, data, disks, paths.data_prefix}; }
  operator CriteriaContext() {
    return {ui, data, selection, menus.main, menus.criteria, menus.sex, menus.value_or_interval};
  }
  operator ScaleContext() { return {ui, menus.measure, scales}; }
};

}  // namespace taviro
