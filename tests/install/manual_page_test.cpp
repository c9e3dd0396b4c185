// The manual pages (doc/): both linters find nothing to say, and every long option of the
// program has its entry in taviro(1), in --help and in the bash completion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "report/page_formats.hpp"
#include "shell/command_line.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

const std::string kSource = TAVIRO_SOURCE_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ManualPageTest, ManAndMandocFindNothingToSay) {
  const testing::TempDir dir;
  for (const std::string page : {"taviro.1", "taviro-mkdisk.1"}) {
    SCOPED_TRACE(page);
    const std::string path = kSource + "/doc/" + page;
    const testing::ProgramRun man = testing::RunProgram(
        dir, {"env", "MANWIDTH=80", "LC_ALL=C.UTF-8", "man", "--warnings", "-l", path});
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos) << man.out;
    // mandoc says every message, style ones included, on standard error.
    const testing::ProgramRun mandoc = testing::RunProgram(dir, {"mandoc", "-Tlint", path});
    EXPECT_EQ(mandoc.status, 0) << mandoc.err;
    EXPECT_EQ(mandoc.err + mandoc.out, "");
  }
}

// The long options of the page's entries: the first line of each ".TP" item that starts
// with an option.
std::set<std::string> OptionsOfThePage(const std::string& page) {
  std::set<std::string> names;
  const std::vector<std::string> lines = testing::Lines(page);
  // A hyphen inside the name is written \- too, so that it copies as a minus sign.
  const std::regex option(R"(\\fB\\-\\-((?:[a-z0-9]|\\-)+)\\fR)");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i - 1] != ".TP" || !lines[i].starts_with("\\fB\\-")) continue;
    for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), option), end; m != end; ++m) {
      std::string name = (*m)[1];
      std::erase(name, '\\');
      names.insert(name);
    }
  }
  return names;
}

// What Tab completes at the end of the line.
std::vector<std::string> Completed(const std::string& line) {
  const testing::TempDir dir;
  const testing::ProgramRun run =
      testing::RunProgram(dir, {"bash", kSource + "/tests/install/complete_line.bash",
                                kSource + "/completion/taviro.bash", dir.path(), line});
  return testing::Lines(run.out);
}

// The long options that Tab completes after "--", without their "=".
std::set<std::string> OptionsOfTheCompletion() {
  std::set<std::string> names;
  for (std::string candidate : Completed("taviro --")) {
    if (!candidate.starts_with("--")) continue;
    if (candidate.ends_with("=")) candidate.pop_back();
    names.insert(candidate.substr(2));
  }
  return names;
}

TEST(ManualPageTest, EveryLongOptionIsInThePageTheHelpAndTheCompletion) {
  const std::vector<std::string> options = LongOptionNames();
  const std::set<std::string> program(options.begin(), options.end());
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(OptionsOfThePage(ReadFile(kSource + "/doc/taviro.1")), program);
  EXPECT_EQ(OptionsOfTheCompletion(), program);
  const std::string help = HelpText("");
  for (const std::string& name : options) {
    EXPECT_TRUE(std::regex_search(help, std::regex("  (-., )?--" + name + "[= \n]")))
        << "--" << name << " has no line in --help";
  }
}

// The printer formats: each has its entry in the page's list of FORMAT (".TP" then ".B
// word") and Tab completes it as "word:"; --help names each.
TEST(ManualPageTest, EveryPrinterFormatIsInThePageTheHelpAndTheCompletion) {
  const std::vector<std::string> page = testing::Lines(ReadFile(kSource + "/doc/taviro.1"));
  std::set<std::string> in_page;
  for (std::size_t i = 1; i < page.size(); ++i) {
    if (page[i - 1] == ".TP" && page[i].starts_with(".B ")) in_page.insert(page[i].substr(3));
  }
  std::set<std::string> completed;
  for (std::string candidate : Completed("taviro --printer=")) {
    if (candidate.ends_with(":")) completed.insert(candidate.substr(0, candidate.size() - 1));
  }
  std::set<std::string> formats;
  const std::string help = HelpText("");
  for (const PageFormat& format : PageFormats()) {
    const std::string word(format.word);
    formats.insert(word);
    EXPECT_TRUE(in_page.contains(word)) << word << " has no entry in taviro(1)";
    EXPECT_NE(help.find("\n  " + word + " "), std::string::npos) << word << " not in --help";
  }
  EXPECT_EQ(completed, formats);
}

}  // namespace
}  // namespace taviro
