/*
 * Runs the interactive program from the start-up screen to the cleared screen at the end. MainLoop
 * waits for a menu choice, prepares the screen as the command's staging asks, runs the handler
 * through Dispatch, hands over what it printed and restores the screen. Esc asks for confirmation
 * and is the way out of the loop; F1 shows help on the current item. RunProgram puts the loading
 * of named disks and the command line's choices before the loop, and the removal of the windows
 * after it.
 */
#include "shell/main_loop.hpp"

#include "codepage/cp850.hpp"
#include "dialogs/colours.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/help.hpp"
#include "platform/files/record_file.hpp"
#include "report/pager.hpp"
#include "report/stalled_printer_wait.hpp"
#include "shell/app.hpp"
#include "shell/commands.hpp"
#include "shell/main_window.hpp"
#include "shell/report_parts.hpp"
#include "shell/session_settings.hpp"
#include "shell/start_up.hpp"
#include "textui/fatal_stop.hpp"

namespace taviro {

namespace {

// Must stay equal to the code of the row whose handler is LoadAndReselect, since start-up
// dispatches by this number.
constexpr int kLoadingCode = 1;  // " Fichiers "

// What the command printed is one report: a destination that takes whole documents
// (a PDF, a command) gets it now. A printer command has ended by then.
void EndReport(App& app) {
  StalledPrinterWait wait(app.ui, nullptr);
  // An empty cause means there is nothing to report. Otherwise the error is shown after the
  // repaint, not before it.
  const std::string cause = app.printer_port.EndReport(wait);
  if (app.printer_is_command) app.ui.terminal.RepaintWhole();
  if (!cause.empty()) ShowPrinterError(app.ui, cause);
}

// The current item's help: its text and help line from the command table.
void ShowCommandHelp(App& app) {
  const int item = app.menus.main.CurrentItem();
  const std::span<const Command> table = CommandTable();
  // The item number serves as a table index, which holds because BuildMainMenu adds one item per
  // row in table order. A number outside the table shows no help.
  if (item < 0 || static_cast<std::size_t>(item) >= table.size()) return;
  const Command& command = table[static_cast<std::size_t>(item)];
  const std::string plain = SplitItemText(command.text).Plain();
  MenuItemHelp help;
  MakeMenuItemHelp(help, plain, command.help);
  ShowHelp(app.ui, help.page);
}

constexpr std::string_view kExitWaitLines[] = {
    "Une touche : quitter TAVIRO, une fois la disquette DOS dans le lecteur.",
    "Échap : rester dans TAVIRO.",
};
constexpr HelpPage kExitWaitHelp{" Aide : retour au DOS ", kExitWaitLines};

}  // namespace

// Does only the handler's work: staging, report naming and EndReport belong to MainLoop. A code
// with no handler does nothing.
void Dispatch(App& app, int code) {
  if (const Command* command = CommandOfCode(code)) command->handler(app);
}

bool ExitConfirmation(App& app) {
  Ui& ui = app.ui;
  BlankRow(ui, 25, Colour::kText);
  ui.frame = kMenuFrame;
  const Question question{
      {25, 11, 55, 14}, 1, "  Demande de retour au DOS.  ", "  Confirmation :   Oui  Non  "};
  const WindowHandle window = ShowQuestion(ui, question);
  bool answer = ChooseAnswer(ui, question);
  if (answer) {
    const HelpScope help(ui, kExitWaitHelp);
    ui.screen.WindowWrite(Cp("  Mettez la dsk DOS en <A>   "), 1, 1, ui.Attr(Colour::kMessage));
    ui.screen.WindowWrite(Cp("  et tapez sur une touche.   "), 2, 1, ui.Attr(Colour::kMessage));
    // Esc is tested before the disk, so the user can still go back when the command processor
    // can't be read. With any other key, an unreadable file means waiting for the next key.
    for (;;) {
      const KeyCode k = ui.ReadKeyCode();
      if (k == key::kEsc) {
        answer = false;
        break;
      }
      if (IsReadableFile(app.paths.command_processor)) break;
    }
  }
  CloseWindow(ui, window);
  return answer;
}

void MainLoop(App& app) {
  Ui& ui = app.ui;
  for (;;) {
    // Keys typed while the last command was running must not choose the next one.
    ui.DropTypedKeys();
    const MenuResult choice = app.menus.main.Choose(ui);
    // Saved before the command blanks or overwrites row 25, and written back at the end of each
    // round.
    const std::string help_line = ui.screen.FastRead(kScreenCols, 25, 1);
    const int code = choice.code;
    bool exit_answer = false;
    if (choice.key == key::kEnter) {
      const Command* command = CommandOfCode(code);
      // A code without a command counts as kBesideMenu, so the menu stays on the screen.
      const Staging staging = command != nullptr ? command->staging : Staging::kBesideMenu;
      if (staging != Staging::kBesideMenu) {
        app.menus.main.Erase(ui, false);
        BlankRow(ui, 1, Colour::kText);
      }
      if (staging == Staging::kFullScreen) TakeOffMainWindow(app);
      BlankRow(ui, 25, Colour::kText);
      ui.frame = kMenuFrame;
      if (command != nullptr) {
        // Named before the handler prints anything; Série T gives "Résultats > Série T".
        app.printer_port.NameReport(PrinterPort::Naming::kReport, CommandPath(*command));
      }
      BeginReportPart(app, MenuReportPart(app));
      Dispatch(app, code);
      EndReport(app);
      // Wider than the test before Dispatch: a kMainWindowThenFullScreen handler has removed the
      // main window itself, but it is put back here as well.
      if (staging == Staging::kFullScreen || staging == Staging::kMainWindowThenFullScreen) {
        ShowMainWindow(app);
        BlankRow(ui, 1, Colour::kMenu);
      }
    } else if (choice.key == key::kEsc) {
      exit_answer = ExitConfirmation(app);
    } else if (choice.key == key::kF1) {
      ShowCommandHelp(app);
    }
    ui.screen.FastWrite(help_line, 25, 1, ui.Attr(Colour::kText));
    if (choice.key == key::kEsc && exit_answer) return;
  }
}

void RunProgram(App& app, const SessionSettings& settings) {
  Ui& ui = app.ui;
  ShowStartUpScreen(app);
  BuildMenusAndState(app);
  // Disks named on the command line: start-up ends by loading them, as the loading
  // command does.
  if (!app.disks.empty()) {
    // MainLoop sets this frame before each command; this call bypasses it, so the frame is set by
    // hand.
    ui.frame = kMenuFrame;
    Dispatch(app, kLoadingCode);
  }
  // The choices and the sample of the command line, as if chosen in the menus.
  if (settings.given) ApplySessionSettings(app, settings);
  MainLoop(app);
  app.menus.main.Erase(ui, false);
  TakeOffMainWindow(app);
  // The main window leaves the screen before its handle is disposed of.
  ui.windows.Dispose(app.menus.main_window);
  // The full-screen window and the attribute found at start-up are set before Clear, so that no
  // program colours or window limits apply to it.
  ui.screen.SetWindow(kWholeScreen);
  ui.screen.set_text_attr(ui.startup_attr);
  ui.screen.Clear();
}

const char* SignOff() {
  return "\n"
         " TAVIRO 3.2  Impression et graphiques des résultats du cours de lecture KOVA.\n"
         " Votre centre de formation KOVA vous renseigne sur son emploi.\n"
         "\n";
}

}  // namespace taviro
