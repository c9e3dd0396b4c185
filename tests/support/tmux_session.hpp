// A program in a real terminal: a tmux server on a private socket, with no user
// configuration and tmux's own TERM, holding one 80 x 25 pane. Keys go in with
// send-keys; the screen comes back from capture-pane, polled against a deadline.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace taviro::testing {

struct CommandOutput {
  int status = -1;  // exit code, -1 when the program could not run or was killed
  std::string out;
};

// Runs a program (no shell) in the C.UTF-8 locale, outside any tmux the tests run
// in, and collects its standard output.
CommandOutput RunCommand(const std::vector<std::string>& args);

std::vector<std::string> Lines(const std::string& text);

// Column (1-based, in characters) where the text starts on the UTF-8 line, 0 when absent.
int ColumnOf(const std::string& line, const std::string& text);

// Foreground and background of a cell as colour numbers 0-15 (-1 for the
// terminal's default).
struct Colours {
  int fg = -1;
  int bg = -1;
  bool operator==(const Colours&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Colours& colours);

// The colours of a cell in the output of capture-pane -e. The escapes carry state
// from one line to the next, so the rows above are read too.
Colours ColoursAt(const std::vector<std::string>& escaped_lines, int row, int col);

class TmuxSession {
 public:
  // Whether tmux can be run at all.
  static bool Available();

  // Picks a socket name of its own (process, test and moment); starts nothing.
  TmuxSession();
  // Kills the server and removes its socket file.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // A tmux command on this session's server.
  CommandOutput Tmux(const std::vector<std::string>& args) const;

  // Starts the server with an 80 x 25 pane running the shell command; a failure
  // is reported to the test.
  bool Start(const std::string& command);

  // The pane's rows, as text (or with the colour escapes).
  std::vector<std::string> Capture(bool escapes = false) const;
  // Row 1 to 25 of the pane, empty when the pane has fewer.
  std::string Row(int row) const;
  std::string Screen() const;
  // "#{alternate_on} #{cursor_flag}" and a line end: "1 0\n" while a full-screen
  // program runs with the cursor hidden.
  std::string PaneState() const;
  bool Resize(int columns, int rows) const;

  // Polls until the check holds; fails the test (with the screen) at the deadline.
  bool WaitFor(const std::string& what, const std::function<bool()>& check) const;
  bool WaitForRow(int row, const std::string& text) const;
  bool WaitForText(const std::string& text) const;

  // Keys by tmux name ("Enter", "Down", "C-c", "é"); typed text as it stands.
  bool SendKeys(std::initializer_list<std::string> keys) const;
  bool Type(const std::string& text) const;
  // Bytes as a terminal sends them, escape sequences included, past tmux's own keys.
  bool SendBytes(const std::string& bytes) const;

  const std::string& socket() const { return socket_; }

 private:
  std::string socket_;
  std::string socket_path_;
  bool started_ = false;
};

}  // namespace taviro::testing
