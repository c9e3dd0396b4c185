#include "tables/error_categories.hpp"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "tables/table_fixture.hpp"
#include "tables/tables.hpp"

namespace taviro::testing {
namespace {

struct CategoryCase {
  std::array<std::uint16_t, 5> counts;  // not seen, same beginning, middle, end, no resemblance
  std::string total;
  std::array<std::string, 5> percentages;
};

class ErrorCategoryPageTest : public TableTest, public ::testing::WithParamInterface<CategoryCase> {
 protected:
  // Runs series C for an individual with one C session and the counts; returns the
  // second page.
  const ScreenCells& RunPage(const std::array<std::uint16_t, 5>& counts) {
    Student& student = ChooseIndividual();
    SeriesCBlock block;
    block.first_result = {{20, 3}};
    block.not_seen = counts[0];
    block.same_beginning = counts[1];
    block.same_middle = counts[2];
    block.same_end = counts[3];
    block.no_resemblance = counts[4];
    student.results_c = block;
    LeavePages(2);
    ShowTableC(app);
    EXPECT_EQ(Pages(), 2);
    return Page(1);
  }
};

constexpr int kPercentRows[] = {8, 11, 12, 13, 14};

TEST_P(ErrorCategoryPageTest, TotalAndRoundedShares) {
  const CategoryCase& c = GetParam();
  const ScreenCells& page = RunPage(c.counts);
  EXPECT_EQ(TextAt(page, 4, 58, static_cast<int>(c.total.size())), c.total);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(TextAt(page, kPercentRows[i], 58, 4), c.percentages[i]) << "row " << kPercentRows[i];
  }
  EXPECT_EQ(TextAt(page, 10, 56, 7), std::string(7, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ErrorCategoryPageTest,
    ::testing::Values(
        // 37.5 and 12.5 round up.
        CategoryCase{{3, 1, 0, 0, 4}, "  8", {" 38%", " 13%", "  0%", "  0%", " 50%"}},
        CategoryCase{{0, 0, 0, 0, 7}, "  7", {"  0%", "  0%", "  0%", "  0%", "100%"}},
        // No errors at all: the page still shows, every share at 0.
        CategoryCase{{0, 0, 0, 0, 0}, "  0", {"  0%", "  0%", "  0%", "  0%", "  0%"}},
        // A total of four digits is written in full from column 58.
        CategoryCase{{600, 400, 0, 0, 1}, "1001", {" 60%", " 40%", "  0%", "  0%", "  0%"}}));

class ErrorCategoryLayoutTest : public ErrorCategoryPageTest {};

TEST_F(ErrorCategoryLayoutTest, TextsColoursAndFrame) {
  const ScreenCells& page = RunPage({3, 1, 0, 0, 4});
  EXPECT_EQ(TextAt(page, 1, 2, 9), " série C ");
  EXPECT_EQ(AttrAt(page, 1, 2), kColour9);
  EXPECT_EQ(TextAt(page, 1, 16, 13), " DUPONT Jean ");
  EXPECT_EQ(AttrAt(page, 1, 16), kColour9);
  EXPECT_EQ(AttrAt(page, 1, 28), kColour9);

  EXPECT_EQ(TextAt(page, 4, 2, 56), "Nombre total d'erreurs depuis la 1ère séance          : ");
  EXPECT_EQ(AttrAt(page, 4, 2), kColour1);
  EXPECT_EQ(AttrAt(page, 4, 60), kColour2);
  EXPECT_EQ(TextAt(page, 6, 2, 53), "Pourcentages de répartition des erreurs par catégorie");
  EXPECT_EQ(AttrAt(page, 6, 2), kColour1);

  // The frame from column 1 to 63 and row 3 to 15 takes the first column of the lines.
  EXPECT_EQ(TextAt(page, 8, 1, 62),
            "│         - un mot-signal n'a pas été vu               :  38% ");
  EXPECT_EQ(AttrAt(page, 8, 11), kColour1);
  EXPECT_EQ(AttrAt(page, 8, 59), kColour2);
  EXPECT_EQ(TextAt(page, 10, 1, 54), "│         - un autre mot a été pris pour le mot-signal");
  EXPECT_EQ(TextAt(page, 11, 1, 62),
            "│                                  . même début        :  13% ");
  EXPECT_EQ(TextAt(page, 12, 36, 20), ". même milieu       ");
  EXPECT_EQ(TextAt(page, 13, 36, 20), ". même fin          ");
  EXPECT_EQ(TextAt(page, 14, 36, 20), ". sans ressemblance ");
  EXPECT_EQ(TextAt(page, 3, 1, 1), "┌");
  EXPECT_EQ(TextAt(page, 3, 63, 1), "┐");
  EXPECT_EQ(TextAt(page, 15, 1, 1), "└");
  EXPECT_EQ(TextAt(page, 15, 63, 1), "┘");
  EXPECT_EQ(TextAt(page, 9, 63, 1), "│");
  for (auto [row, col] : {std::pair{3, 1}, {3, 30}, {8, 1}, {9, 63}, {15, 63}}) {
    EXPECT_EQ(AttrAt(page, row, col), kFrameAttr) << row << "," << col;
  }
  EXPECT_EQ(RowText(page, 16), std::string(80, ' '));
  // The pager cleared the page.
  EXPECT_EQ(RowText(app.ui.screen, 8), std::string(80, ' '));
}

TEST_F(ErrorCategoryLayoutTest, PrintedAfterTheTable) {
  Student& student = ChooseIndividual();
  student.results_c = SeriesCBlock{};
  student.results_c->first_result = {{20, 3}};
  student.results_c->not_seen = 2;
  t.terminal.Type({key::kEsc, key::kEnter, key::kEsc});
  ShowTableC(app);
  // Only the category page was printed: set-up, eject, then its rows.
  ASSERT_EQ(t.printer.bytes.size(), 4U + 25 * 82 + 4);
  EXPECT_EQ(t.printer.bytes.substr(4 + 3 * 82 + 57, 4), "  2 ");
  EXPECT_EQ(t.printer.bytes.substr(4 + 7 * 82 + 57, 4), "100%");
}

}  // namespace
}  // namespace taviro::testing
