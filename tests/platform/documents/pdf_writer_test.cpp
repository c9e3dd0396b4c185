#include "platform/documents/pdf_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "codepage/cp850.hpp"
#include "platform/documents/pdf_module.hpp"
#include "support/child_process.hpp"
#include "support/pdf_sheets.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace taviro {
namespace {

using testing::ColumnOf;
using testing::Lines;
using testing::RunCommand;

using testing::WritePdf;
using testing::WritePdfFileInModule;

// A screen page from UTF-8 rows as the screen shows them: the frame corners ╒ ╕ ╘ ╛
// are line-drawing cells, as frame drawing leaves them.
ScreenCells PageOf(const std::vector<std::string>& rows) {
  ScreenCells page{};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t col = 0;
    for (std::size_t i = 0; i < rows[r].size(); ++col) {
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(rows[r][i]);
      if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      const std::string glyph = rows[r].substr(i, length);
      i += length;
      Cell& cell = page.at(r).at(col);
      cell.ch = static_cast<std::uint8_t>(Cp(glyph).at(0));
      cell.line_drawing = glyph == "╒" || glyph == "╕" || glyph == "╘" || glyph == "╛";
    }
  }
  return page;
}

// The main window of the program around a small table, as a table report prints it.
const std::vector<std::string> kTableRows = {
    "                               Série A : vitesse",
    "╒══════════════════════════════════════════════════════════════════════════════╕",
    "│  Élève : Léa Thérèse                                                         │",
    "│  ┌────────────────┬──────────┐                                               │",
    "│  │ Vitesse        │    123.4 │                                               │",
    "│  │ Score          │       12 │                                               │",
    "│  │ Efficacité     │     9.85 │                                               │",
    "│  └────────────────┴──────────┘                                               │",
    "│                                                                              │",
    "│  ☺♥↑⌂ x                                                                      │",
    "╘══════════════════════════════════════════════════════════════════════════════╛",
};

// A page whose first row has the bytes 0 (a blank), 1, 3, 24 and 127 before an x.
ScreenCells TablePage() {
  ScreenCells page = PageOf(kTableRows);
  const std::uint8_t pc_bytes[] = {1, 3, 24, 127, 0};
  for (std::size_t i = 0; i < 5; ++i) page[9][3 + i].ch = pc_bytes[i];
  return page;
}

ScreenCells MarkedPage(const std::string& mark) {
  return PageOf({"", "  " + mark});
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path == nullptr ? "" : path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool PopplerAvailable() {
  for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm", "pdffonts"}) {
    if (!OnPath(tool)) return false;
  }
  return true;
}

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PopplerAvailable()) GTEST_SKIP() << "poppler-utils is not installed";
  }

  // Each document in a file of its own (a file there already would keep its pages).
  std::string Write(const std::vector<PdfSheet>& sheets) {
    const std::string path = dir_.File("pages-" + std::to_string(++written_) + ".pdf");
    const PdfResult result = WritePdfFileInModule(sheets, path);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    return path;
  }

  // The value of one "Name: value" line of pdfinfo.
  static std::string Info(const std::string& path, const std::string& name) {
    for (const std::string& line : Lines(RunCommand({"pdfinfo", path}).out)) {
      if (line.starts_with(name + ":")) {
        const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
        return value == std::string::npos ? "" : line.substr(value);
      }
    }
    return "(no " + name + ")";
  }

  testing::TempDir dir_;
  int written_ = 0;
};

TEST_F(PdfWriterTest, EachSheetIsOneA4PortraitPageWithItsScreenPagesInOrder) {
  struct Case {
    std::vector<int> pages_per_sheet;
  };
  for (const Case& c : {Case{{1}}, Case{{2}}, Case{{2, 2, 1}}, Case{{3}}}) {
    std::vector<PdfSheet> sheets;
    int number = 0;
    for (const int pages : c.pages_per_sheet) {
      PdfSheet& sheet = sheets.emplace_back();
      for (int p = 0; p < pages; ++p)
        sheet.push_back(MarkedPage("page " + std::to_string(++number)));
    }
    const std::string path = Write(sheets);
    SCOPED_TRACE(::testing::PrintToString(c.pages_per_sheet));
    EXPECT_EQ(Info(path, "Pages"), std::to_string(sheets.size()));
    EXPECT_EQ(Info(path, "Page size"), "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(Info(path, "Page rot"), "0");
    number = 0;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      std::vector<std::string> marks;
      for (const std::string& line : Lines(testing::PdfPageText(path, static_cast<int>(s) + 1))) {
        const std::size_t at = line.find("page ");
        // The footer's "page k / n" is not one of the marks.
        if (at != std::string::npos && line.find(" / ") == std::string::npos) {
          marks.push_back(line.substr(at));
        }
      }
      std::vector<std::string> expected;
      for (std::size_t p = 0; p < sheets[s].size(); ++p) {
        expected.push_back("page " + std::to_string(++number));
      }
      EXPECT_EQ(marks, expected) << "sheet " << s + 1;
    }
  }
}

TEST_F(PdfWriterTest, TableTextKeepsItsColumnsAccentsAndPcGlyphs) {
  const std::string path = Write({{TablePage()}});
  const std::vector<std::string> lines = Lines(testing::PdfPageText(path, 1));
  const auto line_with = [&](const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return line;
    }
    ADD_FAILURE() << "no line with " << text << " in:\n" << testing::PdfPageText(path, 1);
    return std::string();
  };
  EXPECT_NE(line_with("Série A : vitesse"), "");
  EXPECT_NE(line_with("Élève : Léa Thérèse"), "");
  // Byte 0 is a blank between the glyphs of 127 and the x.
  EXPECT_NE(line_with("☺♥↑⌂ x"), "");

  // The table's labels start in one column, its numbers end in one column, and the
  // title stands to the right of the labels, as on the screen.
  const std::string speed = line_with("Vitesse");
  const std::string score = line_with("Score");
  const std::string efficiency = line_with("Efficacité");
  EXPECT_EQ(ColumnOf(score, "Score"), ColumnOf(speed, "Vitesse"));
  EXPECT_EQ(ColumnOf(efficiency, "Efficacité"), ColumnOf(speed, "Vitesse"));
  const auto end_of = [](const std::string& line, const std::string& number) {
    return ColumnOf(line, number) + static_cast<int>(number.size());
  };
  EXPECT_EQ(end_of(score, "12"), end_of(speed, "123.4"));
  EXPECT_EQ(end_of(efficiency, "9.85"), end_of(speed, "123.4"));
  EXPECT_GT(ColumnOf(line_with("Série A"), "Série"), ColumnOf(speed, "Vitesse"));

  // The text is in DejaVu Sans Mono, embedded.
  const std::string fonts = RunCommand({"pdffonts", path}).out;
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "a font not embedded or not mapped:\n"
                                                   << fonts;
}

// A grey image as pdftoppm -gray writes it (binary PGM, 8 bits).
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           pixels[static_cast<std::size_t>(y * width + x)] < 128;
  }
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

GreyImage ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max_value = 0;
  GreyImage image;
  in >> magic >> image.width >> image.height >> max_value;
  in.get();  // the one blank after the header
  if (magic != "P5" || max_value != 255) return {};
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  in.read(reinterpret_cast<char*>(image.pixels.data()),
          static_cast<std::streamsize>(image.pixels.size()));
  if (!in) return {};
  return image;
}

// Where the cells are on the image, found from its outermost dark pixels: the page
// has a full block in its first and last cells.
struct CellGrid {
  double left = 0, top = 0, width = 0, height = 0;
  int X(double col) const { return static_cast<int>(left + col * width); }
  int Y(double row) const { return static_cast<int>(top + row * height); }
};

CellGrid FindCells(const GreyImage& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.Dark(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {static_cast<double>(left), static_cast<double>(top),
          static_cast<double>(right + 1 - left) / kScreenCols,
          static_cast<double>(bottom + 1 - top) / kScreenRows};
}

// Dark pixels connected to the seed (four neighbours), as a mask of the image.
std::vector<bool> Connected(const GreyImage& image, int seed_x, int seed_y) {
  std::vector<bool> reached(image.pixels.size(), false);
  std::vector<std::pair<int, int>> todo;
  if (image.Dark(seed_x, seed_y)) todo.emplace_back(seed_x, seed_y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (!image.Dark(x, y) || reached[static_cast<std::size_t>(y * image.width + x)]) continue;
    reached[static_cast<std::size_t>(y * image.width + x)] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return reached;
}

// The dark runs met going down one column of pixels between two rows, as their first
// pixel rows.
std::vector<int> DarkRunsDown(const GreyImage& image, int x, int from_y, int to_y) {
  std::vector<int> runs;
  for (int y = from_y; y < to_y; ++y) {
    if (image.Dark(x, y) && !image.Dark(x, y - 1)) runs.push_back(y);
  }
  return runs;
}

// Frames of each kind, a histogram's bars and shades, and a full block in the first
// and last cells to find the grid by.
const std::vector<std::string> kShapeRows = {
    "█",
    "╒══════════════════════════════════════════════════════════════════════════════╕",
    "│                                                                              │",
    "│  ┌──────────────────┬───────────────────┐                                    │",
    "│  │                  │                   │                 ▄                  │",
    "│  ├──────────────────┼───────────────────┤                 █  ▀               │",
    "│  │                  │                   │                 █  █               │",
    "│  └──────────────────┴───────────────────┘                 ████████           │",
    "│                                                                              │",
    "│  ╔══════════════════╦═══════════════════╗                 ░▒▓                │",
    "│  ║                  ║                   ║                                    │",
    "│  ╠══════════════════╬═══════════════════╣                                    │",
    "│  ║                  ║                   ║                                    │",
    "│  ╚══════════════════╩═══════════════════╝                                    │",
    "╘══════════════════════════════════════════════════════════════════════════════╛",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "                                                                               █",
};

// The page of kShapeRows drawn at 150 dpi, in cells: the box lines, blocks and shades as
// they stand on the sheet.
class PdfShapesTest : public PdfWriterTest {
 protected:
  void SetUp() override {
    PdfWriterTest::SetUp();
    if (IsSkipped()) return;
    // The screen page alone, without the footer a report's sheet has.
    const std::string path = dir_.File("shapes.pdf");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_TRUE(WritePdf({{PageOf(kShapeRows)}}, fd).ok);
    close(fd);
    ASSERT_EQ(
        RunCommand({"pdftoppm", "-gray", "-r", "150", "-singlefile", path, dir_.File("sheet")})
            .status,
        0);
    image = ReadPgm(dir_.File("sheet.pgm"));
    ASSERT_GT(image.width, 0) << "unreadable PGM";
    cells = FindCells(image);
    // 80 columns and 25 rows of one page take most of the width and under half the height.
    ASSERT_GT(cells.width * kScreenCols, image.width * 0.7);
    ASSERT_LT(cells.height * kScreenRows, image.height * 0.5);
  }

  // Dark within two pixels across the line (never along it, which would bridge gaps).
  bool DarkAcross(int x, int y, int step_x, int step_y) const {
    for (int d = -2; d <= 2; ++d) {
      if (image.Dark(x + d * step_x, y + d * step_y)) return true;
    }
    return false;
  }
  // Positions are in cells (3.5: the centre of the fourth).
  ::testing::AssertionResult UnbrokenAcross(double row, double from_col, double to_col) const {
    for (int x = cells.X(from_col); x <= cells.X(to_col); ++x) {
      if (!DarkAcross(x, cells.Y(row), 0, 1)) {
        return ::testing::AssertionFailure() << "gap in row " << row << " at pixel " << x;
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult UnbrokenDown(double col, double from_row, double to_row) const {
    for (int y = cells.Y(from_row); y <= cells.Y(to_row); ++y) {
      if (!DarkAcross(cells.X(col), y, 1, 0)) {
        return ::testing::AssertionFailure() << "gap in column " << col << " at pixel " << y;
      }
    }
    return ::testing::AssertionSuccess();
  }
  std::vector<int> StrokesAt(double row, double col) const {
    return DarkRunsDown(image, cells.X(col), cells.Y(row), cells.Y(row + 1));
  }
  bool Reaches(const std::vector<bool>& shape, int x, int y) const {
    return shape[static_cast<std::size_t>(y * image.width + x)];
  }
  // Centres of single lines are searched near by.
  bool ReachesNear(const std::vector<bool>& shape, double col, double row) const {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (Reaches(shape, cells.X(col) + dx, cells.Y(row) + dy)) return true;
      }
    }
    return false;
  }
  std::vector<bool> ShapeNear(double col, double row) const {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (image.Dark(cells.X(col) + dx, cells.Y(row) + dy)) {
          return Connected(image, cells.X(col) + dx, cells.Y(row) + dy);
        }
      }
    }
    return std::vector<bool>(image.pixels.size(), false);
  }

  GreyImage image;
  CellGrid cells;
};

TEST_F(PdfShapesTest, BoxLinesAndBlocksJoinFromCellToCell) {
  // Every pixel column along a single line, from the centre of its first cell to the
  // centre of its last, is dark near the line: no gap where two cells' strokes meet.
  EXPECT_TRUE(UnbrokenAcross(3.5, 3.5, 42.5));   // ┌──┬──┐
  EXPECT_TRUE(UnbrokenAcross(5.5, 3.5, 42.5));   // ├──┼──┤
  EXPECT_TRUE(UnbrokenDown(3.5, 3.5, 7.5));      // ┌ ├ └
  EXPECT_TRUE(UnbrokenDown(22.5, 3.5, 7.5));     // ┬ ┼ ┴
  EXPECT_TRUE(UnbrokenDown(42.5, 3.5, 7.5));     // ┐ ┤ ┘, beside the lines of other columns
  EXPECT_TRUE(UnbrokenDown(0.5, 1.5, 14.5));     // the window's ╒ │ ╘
  EXPECT_TRUE(UnbrokenDown(79.5, 1.5, 14.5));    // and ╕ │ ╛
  EXPECT_TRUE(UnbrokenDown(60.5, 4.6, 7.9));     // a bar: ▄ on █ on █
  EXPECT_TRUE(UnbrokenAcross(7.5, 60.1, 67.9));  // ████████

  // A double line is two strokes all along, from end to end.
  struct Span {
    int row, from_col, to_col;
  };
  for (const Span span : {Span{1, 1, 78}, Span{9, 4, 21}, Span{9, 23, 41}, Span{11, 4, 21},
                          Span{11, 23, 41}, Span{13, 4, 21}, Span{14, 1, 78}}) {
    for (int x = cells.X(span.from_col); x < cells.X(span.to_col + 1); ++x) {
      const std::vector<int> runs =
          DarkRunsDown(image, x, cells.Y(span.row), cells.Y(span.row + 1));
      if (runs.size() != 2) {
        ADD_FAILURE() << "row " << span.row << " has " << runs.size() << " strokes at pixel " << x;
        break;
      }
    }
  }
}

TEST_F(PdfShapesTest, CornersAndTeesJoinTheStrokesIntoRings) {
  // The outer line of the double frame goes all round it, apart from the inner lines; the
  // whole single grid and the window's frame are each one shape. Strokes are found as the
  // dark runs across a line.
  const std::vector<int> top = StrokesAt(9, 10.5);
  const std::vector<int> middle = StrokesAt(11, 10.5);
  const std::vector<int> middle_right = StrokesAt(11, 30.5);
  const std::vector<int> bottom = StrokesAt(13, 30.5);
  ASSERT_EQ(top.size(), 2u);
  ASSERT_EQ(middle.size(), 2u);
  ASSERT_EQ(middle_right.size(), 2u);
  ASSERT_EQ(bottom.size(), 2u);
  const std::vector<bool> outer = Connected(image, cells.X(10.5), top[0]);
  EXPECT_TRUE(Reaches(outer, cells.X(30.5), bottom[1])) << "╔ ╗ ╝ ╚ close the outer line";
  EXPECT_FALSE(Reaches(outer, cells.X(10.5), top[1])) << "the inner line stays apart";
  const std::vector<bool> inner = Connected(image, cells.X(10.5), top[1]);
  EXPECT_TRUE(Reaches(inner, cells.X(10.5), middle[0])) << "╔ ╦ ╬ ╠ close a ring";
  EXPECT_FALSE(Reaches(inner, cells.X(30.5), middle_right[0])) << "╬ keeps the rings apart";

  const std::vector<bool> grid = ShapeNear(3.5, 3.5);
  EXPECT_TRUE(ReachesNear(grid, 42.5, 7.5)) << "┌ reaches ┘";
  EXPECT_TRUE(ReachesNear(grid, 22.5, 5.5)) << "┌ reaches ┼";

  const std::vector<int> window_top = StrokesAt(1, 40.5);
  const std::vector<int> window_bottom = StrokesAt(14, 40.5);
  ASSERT_EQ(window_top.size(), 2u);
  ASSERT_EQ(window_bottom.size(), 2u);
  const std::vector<bool> window = ShapeNear(0.5, 8.5);
  for (const int y : {window_top[0], window_top[1], window_bottom[0], window_bottom[1]}) {
    EXPECT_TRUE(Reaches(window, cells.X(40.5), y)) << "the side reaches each stroke: " << y;
  }
  EXPECT_TRUE(ReachesNear(window, 79.5, 8.5)) << "the left side reaches the right";
}

TEST_F(PdfShapesTest, ShadesAreGreysAndBlanksStayWhite) {
  const int y = cells.Y(9.5);
  EXPECT_NEAR(image.At(cells.X(60.5), y), 191, 24) << "░";
  EXPECT_NEAR(image.At(cells.X(61.5), y), 128, 24) << "▒";
  EXPECT_NEAR(image.At(cells.X(62.5), y), 64, 24) << "▓";
  for (int py = cells.Y(15); py < cells.Y(23.9); ++py) {
    for (int px = cells.X(0); px < cells.X(80); ++px) {
      ASSERT_EQ(image.At(px, py), 255) << "blank rows draw nothing: pixel " << px << ", " << py;
    }
  }
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A document is added to the file's: its pages after the earlier ones, the file
// replaced whole with no other file left beside it.
TEST_F(PdfWriterTest, AddsItsPagesAfterThoseOfTheFile) {
  const std::string path = dir_.File("pages.pdf");
  ASSERT_TRUE(WritePdfFileInModule({{MarkedPage("page 1"), MarkedPage("page 2")}}, path).ok);
  ASSERT_TRUE(WritePdfFileInModule({{MarkedPage("page 3")}, {MarkedPage("page 4")}}, path).ok);
  EXPECT_TRUE(testing::ReadAll(path).starts_with("%PDF-"));
  EXPECT_EQ(Info(path, "Pages"), "3");
  EXPECT_NE(testing::PdfPageText(path, 1).find("page 2"), std::string::npos);
  EXPECT_NE(testing::PdfPageText(path, 2).find("page 3"), std::string::npos);
  EXPECT_NE(testing::PdfPageText(path, 3).find("page 4"), std::string::npos);
  EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"pages.pdf"});
}

TEST_F(PdfWriterTest, WritesToAPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
  });
  const PdfResult result = WritePdf({{TablePage(), TablePage()}, {TablePage()}}, fds[1]);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  ASSERT_TRUE(result.ok) << result.error;
  dir_.Write("piped.pdf", received);
  EXPECT_EQ(Info(dir_.File("piped.pdf"), "Pages"), "2");
}

// Failures need no poppler: they are tests of their own.
TEST(PdfWriterFailureTest, SaysWhyInFrenchAndLeavesNoFile) {
  testing::TempDir dir;
  const std::vector<PdfSheet> sheets = {{MarkedPage("page 1")}};
  std::filesystem::create_directory(dir.File("folder"));

  const int closed = open("/dev/null", O_WRONLY);
  close(closed);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);  // the command reading the pages has ended

  struct Case {
    std::string what;
    PdfResult result;
    std::string error;
  };
  const Case cases[] = {
      {"closed descriptor", WritePdf(sheets, closed), "sortie non ouverte"},
      {"pipe without reader", WritePdf(sheets, fds[1]), "le destinataire a fermé la sortie"},
      {"no sheet", WritePdf({}, fds[1]), "aucune page à écrire"},
      {"a folder", WritePdfFileInModule(sheets, dir.File("folder")),
       dir.File("folder") + " : est un dossier"},
      {"missing folder", WritePdfFileInModule(sheets, dir.File("missing/pages.pdf")),
       dir.File("missing/pages.pdf") + " : le dossier n'existe pas"},
  };
  close(fds[1]);
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result.ok) << c.what;
    EXPECT_EQ(c.result.error, c.error) << c.what;
  }
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"folder"});
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
}

// A write that fails half way (here at the file size limit, as on a full disk) keeps
// the earlier file as it was.
TEST(PdfWriterFailureTest, FailedWriteKeepsTheEarlierFile) {
  testing::TempDir dir;
  const std::string path = dir.File("pages.pdf");
  ASSERT_TRUE(WritePdfFileInModule({{TablePage()}}, path).ok);
  const std::string earlier = testing::ReadAll(path);
  EXPECT_EQ(testing::InChild([&] {
              struct rlimit limit {};
              getrlimit(RLIMIT_FSIZE, &limit);
              limit.rlim_cur = static_cast<rlim_t>(earlier.size() + 1000);
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
              const PdfResult result = WritePdfFileInModule({{TablePage()}}, path);
              if (result.ok) return 2;
              return result.error == path + " : plus de place sur le disque" ? 0 : 3;
            }),
            0)
      << "2: written in spite of the limit; 3: another error; -25: killed by SIGXFSZ";
  EXPECT_EQ(testing::ReadAll(path), earlier);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"pages.pdf"});
}

// SIGINT, SIGTERM or SIGHUP while a PDF is written anew (a long document, as the whole
// automatic run's): the process dies of the signal, the earlier file stays, and no
// temporary file is left. The signal goes once the writer holds its file open, as it
// copies the earlier pages.
TEST(PdfWriterFailureTest, AnEndingSignalWhileTheDocumentIsWrittenLeavesNoTemporaryFile) {
  const std::vector<PdfSheet> sheets(2000, PdfSheet{TablePage(), TablePage()});
  testing::TempDir source;
  ASSERT_TRUE(WritePdfFileInModule(sheets, source.File("earlier.pdf")).ok);
  const std::string earlier = testing::ReadAll(source.File("earlier.pdf"));
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    testing::TempDir dir;
    dir.Write("pages.pdf", earlier);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(WritePdfFileInModule({sheets[0]}, dir.File("pages.pdf")).ok ? 0 : 1);
    int status = 0;
    bool caught = false;
    while (!caught && waitpid(pid, &status, WNOHANG) == 0) {
      if (!testing::HoldsFileIn(pid, dir.path())) continue;
      kill(pid, sig);
      waitpid(pid, &status, 0);
      caught = true;
    }
    ASSERT_TRUE(caught) << sig << ": the document was written before the signal could go";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(testing::ReadAll(dir.File("pages.pdf")), earlier) << sig;
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"pages.pdf"}) << sig;
  }
}

}  // namespace
}  // namespace taviro
