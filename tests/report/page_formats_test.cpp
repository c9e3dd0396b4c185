/*
 * Checks the page format table against the lookup by word and the two texts built from it. Both
 * tests walk PageFormats() itself, so an added entry is checked too, and lookups are compared by
 * address: they must return the table's own entry.
 */
#include "report/page_formats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tmux_session.hpp"

namespace taviro {
namespace {

TEST(PageFormatsTest, EachFormatPrintsAsAStreamOrAsDocumentsAndIsFoundByItsWord) {
  ASSERT_FALSE(PageFormats().empty());
  EXPECT_EQ(&DefaultPageFormat(), &PageFormats()[0]);
  for (const PageFormat& format : PageFormats()) {
    const std::string word(format.word);
    // Comparing the two null tests acts as an exclusive or: an entry with both pointers set, or
    // neither, fails.
    EXPECT_NE((format.encoding != nullptr), (format.document_port != nullptr)) << word;
    EXPECT_EQ(PageFormatOfWord(word), &format);
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_EQ(PageFormatOfWord(upper), &format) << upper;
    EXPECT_EQ(word.find_first_of(":|/. "), std::string::npos) << "a word the parser can read";
  }
  EXPECT_EQ(PageFormatOfWord("ps"), nullptr);
  EXPECT_EQ(PageFormatOfWord(""), nullptr);
}

// The error text and --help list the formats in the table's order.
TEST(PageFormatsTest, TheWordsAndTheHelpLinesFollowTheTable) {
  // Each search resumes after the previous match, so a word standing only before that point fails.
  std::size_t at = 0;
  const std::string list = PageFormatWords();
  const std::vector<std::string> lines = testing::Lines(PageFormatHelp());
  // Fatal on a mismatch, because the loop indexes lines by table position.
  ASSERT_EQ(lines.size(), PageFormats().size());
  for (std::size_t i = 0; i < PageFormats().size(); ++i) {
    const PageFormat& format = PageFormats()[i];
    const std::string word(format.word);
    const std::size_t found = list.find(word, at);
    ASSERT_NE(found, std::string::npos) << word << " in « " << list << " »";
    at = found + word.size();
    EXPECT_TRUE(lines[i].starts_with("  " + word + " ")) << lines[i];
    EXPECT_NE(lines[i].find(std::string(format.help)), std::string::npos) << lines[i];
    // The mark is required on the first line and forbidden on the others.
    EXPECT_EQ(lines[i].find("(par défaut)") != std::string::npos, i == 0) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(i + 1 == PageFormats().size() ? "." : " ;")) << lines[i];
  }
  if (PageFormats().size() > 1) {
    EXPECT_NE(list.find(" ou " + std::string(PageFormats().back().word)), std::string::npos);
  }
}

}  // namespace
}  // namespace taviro
