// A small program on the real terminal and the text kit, for the tmux test: a framed
// window with a title, a menu choice, then the code of every key typed (Ctrl-Z included,
// Ctrl-L being the terminal's), until 'q'.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "codepage/cp850.hpp"
#include "platform/terminal/ncurses_terminal.hpp"
#include "platform/terminal/real_clock.hpp"
#include "textui/menu.hpp"
#include "textui/screen.hpp"
#include "textui/ui.hpp"
#include "textui/window.hpp"

namespace taviro {
namespace {

constexpr int kKeyRow = 12;

void WriteAt(Ui& ui, int row, const std::string& text) {
  ui.screen.FastWrite(text + std::string(40 - text.size(), ' '), row, 3, 0x0F);
}

Menu DemoMenu() {
  MenuColours colours;
  colours.frame = colours.header = colours.body = 0x70;
  colours.current = 0x0F;
  colours.select = 0x74;
  colours.help = 0x07;
  Menu menu({}, colours);
  menu.OpenLevel(2, 1, 25, Orientation::kHorizontal, std::nullopt);
  menu.AddItem(Cp(" Fichier "), 1, 2, 1, Cp(" Ouvrir ou fermer."));
  menu.OpenLevel(2, 2, 25, Orientation::kVertical, kMenuFrame);
  menu.AddItem(Cp("Ouvrir"), 1, 1, 11, Cp(" Ouvre un élève."));
  menu.AddItem(Cp("Fermer"), 2, 1, 12, "");
  menu.CloseLevel();
  menu.AddItem(Cp(" Aide "), 11, 2, 2, Cp(" Rien à voir."));
  menu.Reset();
  return menu;
}

int Run(NcursesTerminal& terminal) {
  RealClock clock;
  Ui ui(terminal, clock);
  ui.screen.FastWrite(std::string(kScreenCols, ' '), 1, 1, 0x70);
  WindowLayout layout;
  layout.rect = {1, 2, kScreenCols, 24};
  layout.window_attr = 0x0F;
  layout.frame_attr = 0x03;
  layout.header_attr = 0x3F;
  layout.header = Cp(" Démo du kit ");
  const std::optional<WindowHandle> window = ui.windows.Make(layout, kMainWindowFrame);
  if (!window || !ui.windows.Display(ui.screen, *window)) return 1;
  WriteAt(ui, 20, "PID " + std::to_string(getpid()));
  WriteAt(ui, 21, terminal.monochrome() ? "MONO" : "COULEUR");

  Menu menu = DemoMenu();
  const MenuResult choice = menu.Choose(ui);
  menu.Erase(ui, true);
  WriteAt(ui, 4, "CHOIX " + std::to_string(choice.code) + " TOUCHE " + std::to_string(choice.key));

  // Every key is shown, Ctrl-Z too: it does not suspend here.
  const CtrlZKeyScope ctrl_z(ui, true);
  for (int count = 1;; ++count) {
    const KeyCode k = ui.ReadKeyCode();
    if (k == 'q') break;
    WriteAt(ui, kKeyRow, "KEY " + std::to_string(k) + " #" + std::to_string(count));
  }
  return 0;
}

}  // namespace
}  // namespace taviro

int main() {
  try {
    taviro::NcursesTerminal terminal;
    const int status = taviro::Run(terminal);
    terminal.Restore();
    std::cout << "FIN DU KIT\n";
    return status;
  } catch (const taviro::LeaveRequested&) {
    std::cout << "QUITTE\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kit_demo: " << e.what() << '\n';
    return 1;
  }
}
