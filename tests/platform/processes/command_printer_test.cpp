// A printer command that does not end when its report does: the program waits for it
// without blocking, asking the wait between looks, and ends it, with what it started,
// when the wait gives up.
#include "platform/processes/command_printer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/child_process.hpp"
#include "support/printer_sink.hpp"

namespace taviro {
namespace {

// Keeps waiting for a number of looks, then gives up; counts what it was asked.
struct CountedWait : PrinterWait {
  explicit CountedWait(int looks) : looks_left(looks) {}
  bool KeepWaiting(std::size_t) override {
    ++asked;
    return looks_left-- > 0;
  }
  int looks_left;
  int asked = 0;
};

// A number no other test's sleep has: the processes of this run can be told apart.
std::string UniqueSeconds() {
  return "1000." + std::to_string(getpid()) + std::to_string(std::rand() % 1000);
}

TEST(CommandPrinterTest, ACommandThatNeverEndsIsEndedWhenTheWaitGivesUp) {
  struct Case {
    const char* what;
    std::string (*command)(const std::string& seconds);
  };
  const Case cases[] = {
      {"the shell's last command", [](const std::string& s) { return "sleep " + s; }},
      {"a command the shell waits for", [](const std::string& s) { return "sleep " + s + "; :"; }},
      {"one that ignores SIGTERM",
       [](const std::string& s) { return "trap '' TERM; sleep " + s + " & wait; wait"; }},
  };
  for (const Case& c : cases) {
    const std::string seconds = UniqueSeconds();
    const std::string command = c.command(seconds);
    CommandPrinter printer(command);
    testing::NoWait no_wait;
    EXPECT_EQ(printer.Write("page", no_wait), 4u) << c.what;
    CountedWait wait(3);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printer.Finish(wait),
              "la commande « " + command + " » ne s'est pas terminée : elle a été arrêtée")
        << c.what;
    // Three looks of 50 ms, and at most the grace before SIGKILL.
    EXPECT_EQ(wait.asked, 4) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(200 + CommandPrinter::kGraceMs + 1000))
        << c.what;
    EXPECT_TRUE(testing::NoProcessSoon(std::string("sleep") + '\0' + seconds))
        << c.what << ": a process is left";
  }
}

TEST(CommandPrinterTest, ASlowCommandIsWaitedForBetweenLooks) {
  CommandPrinter printer("cat > /dev/null; sleep 0.3; exit 4");
  testing::NoWait no_wait;
  ASSERT_EQ(printer.Write("page", no_wait), 4u);
  CountedWait wait(1000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(printer.Finish(wait),
            "la commande « cat > /dev/null; sleep 0.3; exit 4 » s'est terminée avec le code 4");
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // Asked between looks of 50 ms each, not more often.
  EXPECT_GE(wait.asked, 3);
  EXPECT_LE(wait.asked, elapsed.count() / 50 + 1);
  // The next report runs the command again.
  ASSERT_EQ(printer.Write("page", no_wait), 4u);
  EXPECT_NE(printer.Finish(wait), "");
}

}  // namespace
}  // namespace taviro
