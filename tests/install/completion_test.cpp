// The bash completion of taviro (completion/taviro.bash), run by bash with
// bash-completion's helpers on command lines as readline splits them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "report/page_formats.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

struct Completion {
  std::vector<std::string> candidates;  // sorted
  bool nospace = false;
};

// What Tab at the end of the line offers, in the folder.
Completion Complete(const testing::TempDir& folder, const std::string& line) {
  const testing::TempDir outputs;
  const testing::ProgramRun run = testing::RunProgram(
      outputs, {"bash", std::string(TAVIRO_SOURCE_DIR) + "/tests/install/complete_line.bash",
                std::string(TAVIRO_SOURCE_DIR) + "/completion/taviro.bash", folder.path(), line});
  EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
  EXPECT_EQ(run.err, "") << line;
  Completion completion;
  for (const std::string& candidate : testing::Lines(run.out)) {
    if (candidate == "nospace") {
      completion.nospace = true;
    } else if (!candidate.empty()) {
      completion.candidates.push_back(candidate);
    }
  }
  std::sort(completion.candidates.begin(), completion.candidates.end());
  return completion;
}

TEST(CompletionTest, OptionsTheirValuesAndDisks) {
  testing::TempDir folder;
  for (const char* name : {"classe.csv", "classe.xlsx", "disque.img", "notes.txt"}) {
    folder.Write(name, "");
  }
  std::filesystem::create_directory(folder.File("copie"));
  const std::vector<std::string> everything = {"classe.csv", "classe.xlsx", "copie", "disque.img",
                                               "notes.txt"};
  // Every printer format's word: "pdf:", "raw:", "text:".
  std::vector<std::string> formats;
  for (const PageFormat& format : PageFormats()) formats.push_back(std::string(format.word) + ":");
  std::sort(formats.begin(), formats.end());
  struct Case {
    std::string line;
    std::vector<std::string> candidates;
    bool nospace;
  };
  const Case cases[] = {
      // Options: a value follows "=" at once.
      {"taviro --pri", {"--printer="}, true},
      {"taviro disque.img --ver", {"--version"}, false},
      {"taviro --export=a.xlsx --sep", {"--separator="}, true},
      // Destinations: the format, then a file; a file alone is raw.
      {"taviro --printer=", formats, true},
      {"taviro -p p", {"pdf:"}, true},
      {"taviro --printer=pdf:", everything, false},
      {"taviro --printer=text:no", {"notes.txt"}, false},
      {"taviro -p raw:cl", {"classe.csv", "classe.xlsx"}, false},
      {"taviro --printer=not", {"notes.txt"}, false},
      // The export: workbooks, CSV files and folders; the separators as they are typed.
      {"taviro --export=", {"classe.csv", "classe.xlsx", "copie"}, false},
      {"taviro --export ", {"classe.csv", "classe.xlsx", "copie"}, false},
      {"taviro --export=a.csv --separator=", {"$'\\t'", ",", "\\;"}, false},
      // The automatic run's choices: lists complete their last item; a measure by its
      // series and name.
      {"taviro --tables=T,", {"T,A", "T,B", "T,C", "T,D", "T,E", "T,F", "T,T", "T,all"}, true},
      {"taviro --charts=T:vitesse,C:", {"T:vitesse,C:erreurs", "T:vitesse,C:vitesse"}, true},
      {"taviro --students=", {"all", "sample"}, false},
      {"taviro --scale=D", {"D:pourcentage=auto"}, false},
      {"taviro --born=", {}, false},
      // DISKs: files and folders, after options too, and only them after --.
      {"taviro ", everything, false},
      {"taviro --printer=pdf:x.pdf co", {"copie"}, false},
      {"taviro -- --", {}, false},
      {"taviro - no", {"notes.txt"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Completion completion = Complete(folder, c.line);
    EXPECT_EQ(completion.candidates, c.candidates);
    EXPECT_EQ(completion.nospace, c.nospace);
  }
}

}  // namespace
}  // namespace taviro
