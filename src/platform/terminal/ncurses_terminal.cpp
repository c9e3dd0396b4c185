#include "platform/terminal/ncurses_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/terminal/key_sequences.hpp"

// Last: curses.h defines macros (erase, refresh, ...) that would clash with the
// standard headers.
#include <curses.h>

namespace taviro {

namespace {

// A signal handler gets no argument, yet it must reach the terminal to give the user
// back a working terminal. This is the one pointer to the live terminal, set while it
// exists; nothing else uses it.
NcursesTerminal* live_terminal = nullptr;

// SIGINT and SIGQUIT come only from outside (Ctrl-C and Ctrl-\ are keys in raw mode),
// but would otherwise end the program with the terminal still in raw mode.
constexpr std::array<int, kHandledSignals> kSignals = {SIGTERM, SIGHUP,  SIGINT, SIGQUIT, SIGTSTP,
                                                       SIGSEGV, SIGABRT, SIGBUS, SIGFPE,  SIGILL};

// Blocking reads that fail in a row before the input counts as ended.
constexpr int kMaxFailedReads = 100;

constexpr std::wstring_view kTooSmallNotice =
    L"Agrandissez la fenêtre : 80 colonnes sur 25 lignes au moins. "
    L"Ctrl-C ou Ctrl-Q pour quitter.";

// The keys that leave the program from the notice.
bool LeavesFromTheNotice(KeyCode key) {
  return key == key::Ctrl('c') || key == key::Ctrl('q');
}

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' ? term : "";
}

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// ncurses needs a UTF-8 character type for the box and block characters. Numbers keep
// the C form whatever the user's locale.
void SetLocale() {
  std::setlocale(LC_ALL, "");
  if (!CodesetIsUtf8()) std::setlocale(LC_ALL, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
}

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

// A capability of the terminal's description without its padding ($<5>): the bytes go
// out in one write, and no terminal of today needs time to act.
std::string Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string WithoutPadding(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      while (*c != '\0' && *c != '>') ++c;
      if (*c == '\0') break;
      continue;
    }
    out += *c;
  }
  return out;
}

std::string Parameterised(const std::string& capability, int first) {
  if (capability.empty()) return {};
  return WithoutPadding(tiparm(capability.c_str(), first));
}

std::string Parameterised(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  return WithoutPadding(tiparm(capability.c_str(), first, second));
}

bool Flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// To column (or row) n, for each n.
template <std::size_t N>
std::array<std::string, N> Addresses(const char* name) {
  const std::string address = Capability(name);
  std::array<std::string, N> addresses{};
  for (std::size_t n = 0; n < N; ++n) addresses[n] = Parameterised(address, static_cast<int>(n));
  return addresses;
}

// n cells (or rows) one way, for each n from 1: the move by one where the description
// has it, else the move with a count.
template <std::size_t N>
std::array<std::string, N> Moves(const char* by_one, const char* by_count) {
  const std::string with_count = Capability(by_count);
  std::array<std::string, N> moves{};
  for (std::size_t n = 2; n < N; ++n) moves[n] = Parameterised(with_count, static_cast<int>(n));
  moves[1] = WithoutPadding(Capability(by_one).c_str());
  if (moves[1].empty()) moves[1] = Parameterised(with_count, 1);
  return moves;
}

// The repeat of a character is the character and then a sequence that repeats it: the
// sequence alone repeats the character just written. None where the description has it
// another way.
std::array<std::string, kScreenCols> RepeatsOfTheLastGlyph(const std::string& rep) {
  std::array<std::string, kScreenCols> repeats{};
  if (rep.empty()) return repeats;
  for (int times = 1; times < kScreenCols; ++times) {
    const std::string with_x = Parameterised(rep, 'x', times + 1);
    const std::string with_y = Parameterised(rep, 'y', times + 1);
    if (with_x.size() < 2 || with_y.size() != with_x.size() || with_x[0] != 'x' ||
        with_y[0] != 'y' || with_x.compare(1, std::string::npos, with_y, 1) != 0) {
      return {};
    }
    repeats[static_cast<std::size_t>(times)] = with_x.substr(1);
  }
  return repeats;
}

// The sequences of the terminal ncurses started on.
TerminalCodes CodesOfTheTerminal() {
  TerminalCodes codes;
  codes.reset = WithoutPadding(Capability("sgr0").c_str());
  const std::string setaf = Capability("setaf");
  const std::string setab = Capability("setab");
  // The older colour sequences number the colours with red and blue swapped.
  const std::string setf = Capability("setf");
  const std::string setb = Capability("setb");
  for (int n = 0; n < 16; ++n) {
    codes.foreground[static_cast<std::size_t>(n)] =
        !setaf.empty() ? Parameterised(setaf, n) : Parameterised(setf, PcToAnsi(n));
  }
  for (int n = 0; n < 8; ++n) {
    codes.background[static_cast<std::size_t>(n)] =
        !setab.empty() ? Parameterised(setab, n) : Parameterised(setb, PcToAnsi(n));
  }
  codes.bold = WithoutPadding(Capability("bold").c_str());
  codes.blink = WithoutPadding(Capability("blink").c_str());
  codes.reverse = WithoutPadding(Capability("rev").c_str());
  codes.underline = WithoutPadding(Capability("smul").c_str());
  codes.clear_screen = WithoutPadding(Capability("clear").c_str());
  codes.cursor_address = [cup = Capability("cup")](int row, int col) {
    return Parameterised(cup, row, col);
  };
  codes.home = WithoutPadding(Capability("home").c_str());
  codes.column_address = Addresses<kScreenCols>("hpa");
  codes.row_address = Addresses<kScreenRows>("vpa");
  codes.forward = Moves<kScreenCols>("cuf1", "cuf");
  codes.back = Moves<kScreenCols>("cub1", "cub");
  codes.down = Moves<kScreenRows>("cud1", "cud");
  codes.up = Moves<kScreenRows>("cuu1", "cuu");
  codes.carriage_return = WithoutPadding(Capability("cr").c_str());
  // Tabs only where the stops are known and the tty sends a tab as a tab, not as spaces
  // that would write over the cells.
  const int init_tabs = tigetnum(const_cast<char*>("it"));
  termios tty{};
  const bool tty_expands_tabs =
      ::tcgetattr(STDOUT_FILENO, &tty) != 0 || (tty.c_oflag & TABDLY) == TAB3;
  if (init_tabs > 0 && !tty_expands_tabs) {
    codes.tab = WithoutPadding(Capability("ht").c_str());
    codes.tab_width = init_tabs;
  }
  codes.repeat = RepeatsOfTheLastGlyph(Capability("rep"));
  codes.auto_margins = Flag("am");
  codes.wrap_glitch = Flag("xenl");
  codes.margins_off = WithoutPadding(Capability("rmam").c_str());
  codes.margins_on = WithoutPadding(Capability("smam").c_str());
  codes.erase_line = WithoutPadding(Capability("el").c_str());
  const std::string ech = Capability("ech");
  for (int n = 1; n <= kScreenCols; ++n) {
    codes.erase[static_cast<std::size_t>(n)] = Parameterised(ech, n);
  }
  codes.erase_keeps_background = Flag("bce");
  return codes;
}

// What the program says on standard error when its terminal has gone (hung up, or its
// input ended): written from a signal handler too, so made before.
constexpr std::string_view kTerminalGone =
    "taviro : le clavier ne répond plus (l'entrée du terminal est fermée)\n";

// Writes the bytes whole, however the writes come back: one write unless the system
// takes fewer bytes. Safe in a signal handler.
void WriteWhole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else {
      return;  // the terminal is gone: the key reads will say so
    }
  }
}

void WriteToTerminal(const std::string& bytes) {
  WriteWhole(STDOUT_FILENO, bytes);
}

}  // namespace

// The handlers. They call endwin, as ncurses' own handlers do.
struct TerminalSignals {
  static void LeaveScreen() {
    NcursesTerminal* terminal = live_terminal;
    if (terminal == nullptr || !terminal->active_) return;
    terminal->active_ = 0;
    terminal->WriteLeaveBytes();
    endwin();
  }

  // Once, whichever comes first of the hang-up and the key reads that fail.
  static void ReportGone(NcursesTerminal& terminal) {
    if (terminal.gone_reported_) return;
    terminal.gone_reported_ = 1;
    WriteWhole(STDERR_FILENO, kTerminalGone);
  }

  // SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals: restore, then die of the
  // same signal with its default action (installed with SA_RESETHAND and SA_NODEFER).
  // A hang-up says that the terminal has gone.
  static void OnDeadlySignal(int sig) {
    LeaveScreen();
    if (sig == SIGHUP && live_terminal != nullptr) ReportGone(*live_terminal);
    std::raise(sig);
  }

  // The key reads found the terminal gone: the same words as at a hang-up, which cannot
  // come in between.
  static void ReadsFailed(NcursesTerminal& terminal) {
    terminal.Restore();
    sigset_t hang_up;
    sigset_t previous_mask;
    sigemptyset(&hang_up);
    sigaddset(&hang_up, SIGHUP);
    sigprocmask(SIG_BLOCK, &hang_up, &previous_mask);
    ReportGone(terminal);
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  }

  // SIGTSTP, from outside or sent by the terminal itself at Ctrl-Z (a key in raw mode):
  // leave the screen, stop, and have the screen repainted once the program continues.
  static void OnStop(int) {
    const int saved_errno = errno;
    NcursesTerminal* terminal = live_terminal;
    const bool was_active = terminal != nullptr && terminal->active_;
    if (was_active) {
      terminal->WriteLeaveBytes();
      endwin();
    }

    struct sigaction default_action {};
    struct sigaction own_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGTSTP, &default_action, &own_action);
    sigset_t stop_set;
    sigset_t previous_mask;
    sigemptyset(&stop_set);
    sigaddset(&stop_set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop_set, &previous_mask);
    std::raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
    sigaction(SIGTSTP, &own_action, nullptr);

    if (was_active) terminal->resumed_ = 1;
    errno = saved_errno;
  }

  static void Install(NcursesTerminal& terminal) {
    live_terminal = &terminal;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      struct sigaction action {};
      sigemptyset(&action.sa_mask);
      if (kSignals[i] == SIGTSTP) {
        // No SA_RESTART: a blocking key read returns, so that the repaint happens now.
        action.sa_handler = OnStop;
      } else {
        action.sa_handler = OnDeadlySignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
      }
      sigaction(kSignals[i], &action, &terminal.previous_actions_[i]);
    }
  }

  static void Uninstall(NcursesTerminal& terminal) {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      sigaction(kSignals[i], &terminal.previous_actions_[i], nullptr);
    }
    live_terminal = nullptr;
  }
};

NcursesTerminal::NcursesTerminal() {
  if (live_terminal != nullptr) throw std::logic_error("a terminal is already running");
  SetLocale();
  // Installed before ncurses starts, so that ncurses leaves these signals to us.
  TerminalSignals::Install(*this);
  const std::string term = TermName();
  if (term.empty()) {
    TerminalSignals::Uninstall(*this);
    throw std::runtime_error(
        "la variable TERM n'est pas définie : le type du terminal est inconnu");
  }
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    TerminalSignals::Uninstall(*this);
    throw std::runtime_error("terminal « " + term + " » inconnu (variable TERM)");
  }
  // A full-screen program needs a terminal that can place the cursor.
  const char* cursor_address = tigetstr(const_cast<char*>("cup"));
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    TerminalSignals::Uninstall(*this);
    throw std::runtime_error("le terminal « " + term +
                             " » ne sait pas placer le curseur : TAVIRO a besoin d'un terminal "
                             "plein écran (xterm, linux, screen...)");
  }
  active_ = 1;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // The usual terminals' sequences, where the terminal description lacks them.
  for (const KeySequence& sequence : CommonKeySequences()) {
    if (key_defined(sequence.bytes) == 0) define_key(sequence.bytes, sequence.curses_key);
  }
  // ncurses waits a whole second after Esc by default; the user's ESCDELAY wins.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);

  if (has_colors() && !NoColorRequested()) {
    start_color();
    // The notice's colours are the PC's light grey on black, not the user's theme. The
    // screen's colours are the painter's: it sends each colour itself.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    mode_ = ChooseColourMode(true, COLORS, COLOR_PAIRS, false);
  }
  painter_ = std::make_unique<ScreenPainter>(CodesOfTheTerminal(), mode_);
  leave_ = WithoutPadding(Capability("sgr0").c_str()) + Parameterised(Capability("cup"), 0, 0) +
           WithoutPadding(Capability("cnorm").c_str());
  hide_cursor_ = WithoutPadding(Capability("civis").c_str());
  // ncurses has sent its start-up sequences; the painter clears the screen with the first
  // one the program presents, in the same write as the screen.
  KeepNcursesQuiet();
  FollowSize();
}

NcursesTerminal::~NcursesTerminal() {
  Restore();
  TerminalSignals::Uninstall(*this);
  delscreen(screen_);
}

void NcursesTerminal::Restore() {
  if (!active_) return;
  if (mouse_on_) mousemask(0, nullptr);
  mouse_on_ = false;
  active_ = 0;
  WriteLeaveBytes();
  endwin();
}

void NcursesTerminal::WriteLeaveBytes() const {
  // Called from the signal handlers too: one write of bytes made at start-up.
  if (!leave_.empty()) {
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, leave_.data(), leave_.size());
  }
}

void NcursesTerminal::WritePainted(const std::string& bytes) {
  if (cursor_hidden_ || hide_cursor_.empty()) {
    WriteToTerminal(bytes);
    return;
  }
  WriteToTerminal(hide_cursor_ + bytes);
  cursor_hidden_ = true;
}

void NcursesTerminal::RefreshWhole() {
  // The cursor ends at the top-left, where the leave bytes put it back.
  move(0, 0);
  clearok(curscr, TRUE);
  refresh();
  painter_->Forget();
}

void NcursesTerminal::KeepNcursesQuiet() {
  // Its next refresh would clear the screen (after a resize) or send what it holds: none
  // comes, as nothing of stdscr is left to send.
  clearok(curscr, FALSE);
  wnoutrefresh(stdscr);
}

void NcursesTerminal::FollowSize() {
  const int rows = getmaxy(stdscr);
  const int cols = getmaxx(stdscr);
  // Grown, the terminal may show anything in its new cells (or have moved the old ones):
  // everything is drawn again. Shrunk, it keeps its top-left as it was.
  if (rows > known_rows_ || cols > known_cols_) painter_->Forget();
  painter_->LoseCursor();
  painter_->SetTerminalWidth(cols);
  known_rows_ = rows;
  known_cols_ = cols;
}

bool NcursesTerminal::LargeEnough() const {
  return getmaxy(stdscr) >= kScreenRows && getmaxx(stdscr) >= kScreenCols;
}

void NcursesTerminal::ShowNotice() {
  erase();
  // The notice, word-wrapped to the terminal's width.
  const int width = getmaxx(stdscr);
  const int height = getmaxy(stdscr);
  std::wstring_view rest = kTooSmallNotice;
  for (int row = 0; row < height && !rest.empty(); ++row) {
    std::size_t take = rest.size();
    if (take > static_cast<std::size_t>(width)) {
      take = rest.rfind(L' ', static_cast<std::size_t>(width));
      if (take == std::wstring_view::npos || take == 0) take = static_cast<std::size_t>(width);
    }
    const std::wstring line(rest.substr(0, take));
    mvaddnwstr(row, 0, line.c_str(), static_cast<int>(line.size()));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == L' ') rest.remove_prefix(1);
  }
  // The painter forgets the screen with ncurses' refresh: back to a large enough size,
  // it draws every cell over the notice.
  RefreshWhole();
  WritePainted({});
}

void NcursesTerminal::Paint() {
  if (!active_) return;
  if (!LargeEnough()) {
    ShowNotice();
    return;
  }
  WritePainted(painter_->Update(cells_));
}

void NcursesTerminal::RepaintIfResumed() {
  if (!resumed_) return;
  resumed_ = 0;
  // The leave bytes showed the cursor.
  cursor_hidden_ = false;
  // The shell used the screen meanwhile: draw every cell again (the refresh takes
  // ncurses back from its stop).
  RefreshWhole();
  Paint();
}

void NcursesTerminal::PaintWhole() {
  if (!active_) return;
  painter_->Forget();
  Paint();
}

void NcursesTerminal::Suspend() {
  if (!active_) return;
  // The whole job, as the terminal's own Ctrl-Z: a shell script that started the program
  // stops with it, and the shell takes the terminal back. Without a shell that controls
  // jobs the stop does not happen and the screen is only drawn again.
  ::kill(0, SIGTSTP);
  RepaintIfResumed();
}

void NcursesTerminal::Act(TerminalKeyAction action) {
  if (action == TerminalKeyAction::kSuspend) Suspend();
  if (action == TerminalKeyAction::kRepaint) PaintWhole();
}

void NcursesTerminal::ActOnOwnKeys() {
  while (!typed_.empty()) {
    const TerminalKeyAction action = TerminalActionOf(typed_.front(), ctrl_z_is_key_);
    if (action == TerminalKeyAction::kNone) return;
    typed_.pop_front();
    Act(action);
  }
}

void NcursesTerminal::Present(const ScreenCells& cells) {
  cells_ = cells;
  // ncurses learns of a resize only when it reads: look now, so that a long run that
  // reads no key still follows the terminal's size. Keys read meanwhile are queued.
  if (active_) {
    while (Fetch(false)) {
    }
  }
  RepaintIfResumed();
  if (repaint_whole_ && active_) {
    repaint_whole_ = false;
    painter_->Forget();
  }
  Paint();
  ActOnOwnKeys();
}

bool NcursesTerminal::Fetch(bool wait) {
  nodelay(stdscr, wait ? FALSE : TRUE);
  wint_t value = 0;
  const int status = wget_wch(stdscr, &value);
  RepaintIfResumed();
  if (status == ERR) {
    // A signal makes a blocking read give up now and then; only an input that has
    // ended (the terminal is gone) fails again and again, and waiting on would spin.
    if (wait && ++failed_reads_ >= kMaxFailedReads) {
      TerminalSignals::ReadsFailed(*this);
      throw TerminalGone();
    }
    return false;
  }
  failed_reads_ = 0;
  if (status == KEY_CODE_YES && value == KEY_RESIZE) {
    // ncurses has followed the size and would clear the screen at its next refresh: the
    // painter draws instead, in one write.
    KeepNcursesQuiet();
    FollowSize();
    Paint();
    return true;
  }
  if (status == KEY_CODE_YES && value == KEY_MOUSE) {
    MEVENT event{};
    if (getmouse(&event) == OK && LargeEnough()) {
      if (const auto mouse = DecodeMouse(event.bstate, event.y, event.x)) typed_.push_back(*mouse);
    }
    return true;
  }
  const std::optional<KeyCode> key = DecodeKey(status, static_cast<std::uint32_t>(value));
  if (key && !LargeEnough() && LeavesFromTheNotice(*key)) {
    Restore();
    throw LeaveRequested();
  }
  if (key && LargeEnough()) typed_.push_back(*key);
  // The notice drops the keys, but suspends and repaints as the screen does.
  if (key && !LargeEnough()) Act(TerminalActionOf(*key, false));
  return true;
}

KeyCode NcursesTerminal::ReadKey() {
  if (!active_) throw std::logic_error("key read after the terminal was restored");
  for (ActOnOwnKeys(); typed_.empty(); ActOnOwnKeys()) Fetch(true);
  const KeyCode key = typed_.front();
  typed_.pop_front();
  return key;
}

bool NcursesTerminal::KeyWaiting() {
  if (active_) {
    while (Fetch(false)) {
    }
  }
  ActOnOwnKeys();
  return !typed_.empty();
}

void NcursesTerminal::DropTypedKeys() {
  KeyWaiting();
  // Ctrl-Z and Ctrl-L typed ahead still act: they do not depend on the screen they were
  // typed at.
  std::deque<KeyCode> dropped;
  dropped.swap(typed_);
  for (const KeyCode key : dropped) Act(TerminalActionOf(key, ctrl_z_is_key_));
}

void NcursesTerminal::WantMouse(bool wanted) {
  if (!active_ || wanted == mouse_on_) return;
  // Without mouse reports the terminal selects text itself.
  mousemask(wanted ? static_cast<mmask_t>(MouseButtonsWanted()) : 0, nullptr);
  mouse_on_ = wanted;
  // ncurses may set the terminal's colours back to its own along with the mouse's mode.
  painter_->LosePen();
}

void NcursesTerminal::Beep() {
  if (active_) beep();
}

}  // namespace taviro
