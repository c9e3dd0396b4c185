// The main loop and the dispatch of command codes.
#pragma once

namespace taviro {

struct App;
struct SessionSettings;

// Runs the program from start-up to the confirmed exit. Returns when the user left. The
// settings the command line gave, if any, are set once the named disks are loaded.
void RunProgram(App& app, const SessionSettings& settings);
void MainLoop(App& app);
// Calls the handler of a command code, as the command table gives it (codes without a
// handler call nothing). The main loop stages the screen around it.
void Dispatch(App& app, int code);
// Returns true when the user confirmed the exit.
bool ExitConfirmation(App& app);
// The sign-off written to standard output at the end.
const char* SignOff();

}  // namespace taviro
