// The export: the workbook read back cell by cell, the CSV files with both separators, the
// means against the series tables' screens, and the real program's bad-input table.
#include "export/export_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codepage/cp850.hpp"
#include "disk_writer.hpp"
#include "export/csv_writer.hpp"
#include "export/export_sheets.hpp"
#include "export/xlsx_writer.hpp"
#include "loading/disk_pass.hpp"
#include "models/catalogue.hpp"
#include "models/sample.hpp"
#include "platform/processes/child_process.hpp"
#include "platform/system/build_settings.hpp"
#include "support/full_student.hpp"
#include "support/temp_dir.hpp"
#include "support/xlsx_reader.hpp"

namespace taviro {
namespace {

using testing::Num;
using testing::ReadCell;
using testing::ReadSheet;
using testing::Txt;

using testing::ReadAll;

// Two students and, as file 3, a file with no student: Hélène has one session of every
// series but F, Paul two of A and one of every other.
disk::Disk SmallDisk() {
  // Values are given as the disk file stores them, which differs from what the export shows: birth
  // year 75 comes out as 1975, plan 0 as 1, and the test T speed 15 as 150. SmallDiskWorkbook and
  // the CSV texts hold the shown values, so a change here must be carried into both.
  disk::StudentFile helene;
  helene.number = 1;
  helene.surname = Cp("Lefèvre");
  helene.first_name = Cp("Hélène");
  helene.sex = 'F';
  helene.birth_year = 75;
  helene.csp = 3;
  helene.school_level = 2;
  helene.plan = 0;
  helene.half_plan = 1;
  // The series number becomes a letter in the Élèves sheet: 5 reads back as C here, and Paul's 1
  // as A.
  helene.last_series = 5;  // C
  helene.t = {{100, 15, 60, 120}};
  helene.a = {{5, 45}};
  helene.b = {18};
  helene.c = {{4, 3}};
  // The five counts add up to 8, chosen so that the shares fall on halves: 3 of 8 is 37.5 and 1 of
  // 8 is 12.5, which tests the rounding in "Erreurs C".
  helene.c_errors = {3, 1, 0, 0, 4};
  helene.d = {85};
  helene.e = {{70, 55}};

  disk::StudentFile paul;
  paul.number = 2;
  paul.surname = "Martin";
  // The comma and the double quotes make the CSV writer quote this field, and the quotes inside it
  // must be doubled. The text has to stay equal to kPaul, which the expected tables use.
  paul.first_name = "Paul, dit \"P\"";
  paul.sex = 'M';
  paul.birth_year = 80;
  paul.csp = 5;
  paul.school_level = 1;
  paul.plan = 0;
  paul.half_plan = 2;
  paul.last_series = 1;  // A
  // Turned off so that Paul falls in the NON block of series E while Hélène, who keeps the
  // default, falls in the OUI block. Their E results are therefore averaged apart.
  paul.spelling_tolerance = false;
  paul.t = {{100, 20, 70, 100}};
  // The second session has no counterpart at Hélène's, so the mean of session 2 is taken over one
  // student, while session 1 averages two.
  paul.a = {{6, 50}, {8, 60}};
  paul.b = {20};
  paul.c = {{5, 2}};
  paul.c_errors = {0, 0, 0, 0, 7};
  paul.d = {90};
  paul.e = {{80, 65}};
  paul.f = {7};

  // No name is set and the sex is blank, so the export refuses this file and counts it as "sans
  // élève" in its closing message. It adds no row to any sheet.
  disk::StudentFile nobody;
  nobody.number = 3;
  nobody.sex = ' ';

  disk::Disk d;
  // The count takes in the file without a student too, to match the three files listed below.
  d.roster_count = 3;
  d.students = {helene, paul, nobody};
  return d;
}

const std::string kPaul = "Paul, dit \"P\"";

// What the small disk's workbook holds, sheet by sheet; an empty optional is no cell.
struct ExpectedSheet {
  // Compared with the sheet's name at the same position, so the order of the sheets is checked
  // along with their names.
  std::string name;
  // Row 0 is the header. A row may be shorter than the header: the comparison takes the cells
  // beyond its end as absent.
  std::vector<std::vector<std::optional<ReadCell>>> rows;
};

// `disk`: the small disk's name, as its students' rows say where they were read from.
std::vector<ExpectedSheet> SmallDiskWorkbook(const std::string& disk) {
  // Marks a gap in the middle of a row. Gaps at the end of a row are simply left off, as in the
  // series B and F rows of Moyennes.
  const auto none = std::optional<ReadCell>();
  // Other tests rely on this order by index: 0 is Élèves, 2 is series A, 9 is Moyennes and 10 is
  // Graphiques. The means follow from the rows above them: the T speed is (150 + 200) / 2 = 175,
  // and the D percentage is (85 + 90) / 2 = 87.5, shown as 88.
  return {
      {"Élèves",
       {{Txt("Nom"), Txt("Prénom"), Txt("Sexe"), Txt("Année de naissance"), Txt("CSP"),
         Txt("Niveau scolaire"), Txt("Plan"), Txt("Demi-plan"), Txt("Dernière série"),
         Txt("Tests T"), Txt("Séances A"), Txt("Séances B"), Txt("Séances C"), Txt("Séances D"),
         Txt("Séances E"), Txt("Séances F"), Txt("Tolérance orthographique série E"), Txt("Disque"),
         Txt("Fichier")},
        {Txt("Lefèvre"), Txt("Hélène"), Txt("F"), Num(1975), Num(3), Num(2), Num(1), Num(1),
         Txt("C"), Num(1), Num(1), Num(1), Num(1), Num(1), Num(1), Num(0), Txt("OUI"), Txt(disk),
         Txt("ELEV01.DAT")},
        {Txt("Martin"), Txt(kPaul), Txt("M"), Num(1980), Num(5), Num(1), Num(1), Num(2), Txt("A"),
         Num(1), Num(2), Num(1), Num(1), Num(1), Num(1), Num(1), Txt("NON"), Txt(disk),
         Txt("ELEV02.DAT")}}},
      {"T",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("vitesse"), Txt("compréhension"),
         Txt("efficacité"), Txt("efficacité pondérée")},
        {Txt("Lefèvre"), Txt("Hélène"), Num(1), Num(150), Num(60), Num(120), Num(60)},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(200), Num(70), Num(100), Num(50)}}},
      {"A",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("Plan"), Txt("vitesse"), Txt("score")},
        {Txt("Lefèvre"), Txt("Hélène"), Num(1), Num(1.1), Num(5), Num(45)},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(1.1), Num(6), Num(50)},
        {Txt("Martin"), Txt(kPaul), Num(2), Num(1.2), Num(8), Num(60)}}},
      {"B",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("Plan"), Txt("vitesse")},
        {Txt("Lefèvre"), Txt("Hélène"), Num(1), Num(1.1), Num(180)},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(1.1), Num(200)}}},
      {"C",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("Plan"), Txt("vitesse"), Txt("erreurs")},
        {Txt("Lefèvre"), Txt("Hélène"), Num(1), Num(1.1), Num(4), Num(3)},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(1.1), Num(5), Num(2)}}},
      {"D",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("Plan"), Txt("pourcentage")},
        {Txt("Lefèvre"), Txt("Hélène"), Num(1), Num(1.1), Num(85)},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(1.1), Num(90)}}},
      {"E",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("Plan"), Txt("score"), Txt("% auteur")},
        {Txt("Lefèvre"), Txt("Hélène"), Num(1), Num(1.1), Num(70), Num(55)},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(1.1), Num(80), Num(65)}}},
      {"F",
       {{Txt("Nom"), Txt("Prénom"), Txt("Séance"), Txt("Plan"), Txt("vitesse")},
        {Txt("Martin"), Txt(kPaul), Num(1), Num(1.1), Num(7)}}},
      {"Erreurs C",
       {{Txt("Nom"), Txt("Prénom"), Txt("Nombre total d'erreurs"),
         Txt("un mot-signal n'a pas été vu"), Txt("même début"), Txt("même milieu"),
         Txt("même fin"), Txt("sans ressemblance"), Txt("% un mot-signal n'a pas été vu"),
         Txt("% même début"), Txt("% même milieu"), Txt("% même fin"), Txt("% sans ressemblance")},
        // 37.5 and 12.5 rounded up, as the error page rounds them.
        {Txt("Lefèvre"), Txt("Hélène"), Num(8), Num(3), Num(1), Num(0), Num(0), Num(4), Num(38),
         Num(13), Num(0), Num(0), Num(50)},
        {Txt("Martin"), Txt(kPaul), Num(7), Num(0), Num(0), Num(0), Num(0), Num(7), Num(0), Num(0),
         Num(0), Num(0), Num(100)}}},
      {"Moyennes",
       {{Txt("Série"), Txt("Tolérance orthographique"), Txt("Séance"), Txt("Plan"), Txt("Nombre"),
         Txt("vitesse"), Txt("compréhension"), Txt("efficacité"), Txt("efficacité pondérée"),
         Txt("score"), Txt("erreurs"), Txt("pourcentage"), Txt("% auteur")},
        {Txt("T"), none, Num(1), none, Num(2), Num(175), Num(65), Num(110), Num(55)},
        // 47.5 rounded up; the speed keeps its decimal ("##.#").
        {Txt("A"), none, Num(1), Num(1.1), Num(2), Num(5.5), none, none, none, Num(48)},
        {Txt("A"), none, Num(2), Num(1.2), Num(1), Num(8), none, none, none, Num(60)},
        {Txt("B"), none, Num(1), Num(1.1), Num(2), Num(190)},
        {Txt("C"), none, Num(1), Num(1.1), Num(2), Num(4.5), none, none, none, none, Num(2.5)},
        {Txt("D"), none, Num(1), Num(1.1), Num(2), none, none, none, none, none, none, Num(88)},
        {Txt("E"), Txt("OUI"), Num(1), Num(1.1), Num(1), none, none, none, none, Num(70), none,
         none, Num(55)},
        {Txt("E"), Txt("NON"), Num(1), Num(1.1), Num(1), none, none, none, none, Num(80), none,
         none, Num(65)},
        {Txt("F"), none, Num(1), Num(1.1), Num(1), Num(7)}}},
      {"Graphiques",
       {{Txt("Moyennes de tous les élèves par séance, d'après la feuille « Moyennes »")}}},
  };
}

// Used for failure messages. It names the kind as well as the value, so that a number stored as
// text can be told from a real number.
std::string Show(const std::optional<ReadCell>& cell) {
  if (!cell) return "(vide)";
  return cell->number ? "nombre " + std::to_string(cell->value) : "texte « " + cell->text + " »";
}

// Compares presence first, then kind, then content. A text "1" therefore never equals the number
// 1, which a comparison of printed values would let through.
bool Same(const std::optional<ReadCell>& want, const std::optional<ReadCell>& got) {
  // When either side is absent they match just if both are. Past this line both optionals hold a
  // value and may be dereferenced.
  if (!want || !got) return want.has_value() == got.has_value();
  if (want->number != got->number) return false;
  // Numbers get a small tolerance because values such as 1.1 have no exact binary form; texts must
  // match byte for byte.
  return want->number ? std::abs(want->value - got->value) < 1e-9 : want->text == got->text;
}

// Keeps the disks to read and the exported files in separate temporary folders, and writes the
// small disk before each test body. Tests that need other contents add their own disks with
// DisksOf.
class ExportTest : public ::testing::Test {
 protected:
  // The constructor's body runs after the default initialisers of the members, so disk_folder is
  // already set although it is declared further down.
  ExportTest() { disk::WriteDisk(SmallDisk(), disk_folder); }

  // The disk written into a folder of that name, as the one disk to read.
  std::vector<std::unique_ptr<Disk>> DisksOf(const disk::Disk& d, const std::string& name) const {
    // The name must differ between disks used in one test, since the same name would lead both to
    // the same folder.
    const std::string folder = dir.File(name + "/");
    disk::WriteDisk(d, folder);
    std::vector<std::unique_ptr<Disk>> disks;
    // The folder is passed for both arguments, so the disk's name is its path and the Disque
    // column can be checked against a value the test knows.
    disks.push_back(std::make_unique<FolderDisk>(folder, folder));
    return disks;
  }
  // With more than one, the entries are separate disk objects over the same folder, which is how
  // the test of a disk given twice gets its duplicates.
  std::vector<std::unique_ptr<Disk>> Disks(int times = 1) const {
    std::vector<std::unique_ptr<Disk>> disks;
    for (int i = 0; i < times; ++i) {
      disks.push_back(std::make_unique<FolderDisk>(disk_folder, disk_folder));
    }
    return disks;
  }
  // Receives the source disks, and the converted file of the Gnumeric test, so that these stay out
  // of the listing of the exports.
  testing::TempDir dir;
  // Just the exports are written here, so out.Names() shows exactly what a run has left behind, a
  // stray temporary file included.
  testing::TempDir out;
  // Must stay declared after dir: members are initialised in order of declaration, and this one
  // calls dir.File.
  const std::string disk_folder = dir.File("disque/");
};

// Runs the whole path from disk files to workbook, then reads the file back and compares it with
// the hand-written table. A failure in reading, computing or writing shows up here as a named
// sheet, row and column.
TEST_F(ExportTest, TheWorkbookHoldsTheSmallDiskCellByCell) {
  // The byte-order mark is left at its default, which the CSV tests show to be on.
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  const auto result = RunExport(request, Disks());
  // The result is a variant whose string alternative is the message of a successful export. The
  // check stops the test here, because std::get would throw on the other alternative.
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result),
            "« " + request.file +
                " » écrit : 2 élèves lus sur 1 disque ; 1 fichier refusé (1 sans élève).");

  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(request.file);
  const std::vector<ExpectedSheet> expected = SmallDiskWorkbook(disk_folder);
  // Has to stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(sheets.size(), expected.size());
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const ReadSheet& sheet = sheets[s];
    EXPECT_EQ(sheet.name, expected[s].name);
    // The tables' header rows frozen; the charts have none.
    EXPECT_EQ(sheet.frozen_rows, s + 1 < expected.size() ? 1 : 0) << sheet.name;
    ASSERT_EQ(sheet.rows.size(), expected[s].rows.size()) << sheet.name;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const auto& want = expected[s].rows[r];
      const auto& got = sheet.rows[r];
      // Runs to the wider of the two rows, so that an unexpected extra cell fails just as a
      // missing one does. The shorter row is padded with absent cells.
      for (std::size_t c = 0; c < std::max(want.size(), got.size()); ++c) {
        const auto w = c < want.size() ? want[c] : std::nullopt;
        const auto g = c < got.size() ? got[c] : std::nullopt;
        EXPECT_TRUE(Same(w, g)) << sheet.name << " row " << r + 1 << " column " << c + 1
                                << ": expected " << Show(w) << ", got " << Show(g);
      }
    }
  }
  // The temporary file was renamed: nothing else is left beside the workbook.
  EXPECT_EQ(out.Names(), std::vector<std::string>{"classe.xlsx"});
}

// A spreadsheet cell holds the bare number and the shown decimals lie in its format, so the
// formats are checked by cell reference. In Moyennes row 1 is the header and row 2 is series T,
// which makes row 3 the first session of series A.
TEST_F(ExportTest, NumbersKeepTheirShownDecimalsAndColumnsFitTheirTexts) {
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, Disks())));
  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(request.file);
  // Ten tables and the sheet of charts.
  ASSERT_EQ(sheets.size(), 11u);
  const ReadSheet& means = sheets[9];
  EXPECT_EQ(means.number_formats.at("F3"), "0.0");  // series A speed, "##.#"
  EXPECT_EQ(means.number_formats.at("D3"), "0.0");  // plan 1.1
  EXPECT_EQ(means.number_formats.at("J3"), "0");    // series A score, "###"
  EXPECT_EQ(means.number_formats.at("E3"), "0");    // the count
  // Each column at least as wide as its longest text, the header's included.
  for (const ReadSheet& sheet : sheets) {
    // This sheet is not a table: its texts are headings over the charts, not columns that need to
    // fit.
    if (sheet.name == "Graphiques") continue;
    for (std::size_t c = 0; c < sheet.rows[0].size(); ++c) {
      std::size_t longest = 0;
      for (const auto& row : sheet.rows) {
        // Numbers are skipped because the reader gives their value, not the text shown. The header
        // is covered, as it is row 0 of the rows read.
        if (c < row.size() && row[c] && !row[c]->number) {
          // Utf8Length is used instead of size() because accented letters take two bytes in UTF-8:
          // "Prénom" has 7 bytes but 6 letters.
          longest = std::max(longest, Utf8Length(row[c]->text));
        }
      }
      // Guards the index on the next line: a column without a stored width fails here instead of
      // being read past the end.
      ASSERT_LT(c, sheet.widths.size()) << sheet.name;
      EXPECT_GE(sheet.widths[c], static_cast<double>(longest)) << sheet.name << " column " << c;
    }
  }
}

// A field or measure added to the catalogue is a column of its series' sheet and of the
// means, with the values the tables show.
TEST_F(ExportTest, EveryFieldOfTheCatalogueIsAColumn) {
  // Goes below RunExport: the disk is opened, passed over into the student data, and the sheets
  // are built in memory. That leaves the students at hand, so the cells can be compared with what
  // the catalogue computes from them.
  StudentData data;
  LoadedFiles loaded;
  FolderDisk disk(disk_folder, disk_folder);
  // Open gives a false value on success, hence the inverted check; the disk must be open before
  // PassOverDisk reads it.
  ASSERT_FALSE(disk.Open());
  PassOverDisk(data, disk, loaded);
  // Two, not three: the file with no student adds nothing to the data.
  ASSERT_EQ(data.count(), 2u);
  const std::vector<Sheet> sheets = BuildExportSheets(data);
  // Moyennes is the last sheet because the charts are not among the sheets built here. The
  // reference stays good as long as the vector is not changed.
  const Sheet& means = sheets.back();
  ASSERT_EQ(means.name, "Moyennes");
  for (const SeriesEntry& entry : kSeriesCatalogue) {
    const std::string letter(1, SeriesLetter(entry.series));
    const auto sheet = std::find_if(sheets.begin(), sheets.end(),
                                    [&](const Sheet& s) { return s.name == letter; });
    ASSERT_NE(sheet, sheets.end()) << letter;
    // Students' sheet: "Tests T" or "Séances X".
    EXPECT_NE(std::find_if(sheets[0].header.begin(), sheets[0].header.end(),
                           [&](const std::string& h) { return h.ends_with(" " + letter); }),
              sheets[0].header.end())
        << letter;
    // Counts rows across students and is not reset between them, because a series' sheet has one
    // row per session, student after student. In series A, Hélène takes row 0 and Paul rows 1 and
    // 2.
    std::size_t row = 0;
    for (const Student& student : data.students) {
      for (std::size_t k = 0; k < student.Sessions(entry.series); ++k, ++row) {
        for (const Field& field : entry.fields) {
          // The column is looked up by the field's name, not by position, so reordering the
          // catalogue does not break the test.
          const auto column = std::find(sheet->header.begin(), sheet->header.end(), field.name);
          ASSERT_NE(column, sheet->header.end()) << letter << " " << field.name;
          // The bounds-checked at() turns a missing row or a short row into an exception, so the
          // test fails instead of reading past the end.
          const SheetCell& cell = sheet->rows.at(row).at(column - sheet->header.begin());
          EXPECT_EQ(cell.kind, SheetCell::Kind::kNumber);
          // The catalogue gives the value as stored, and the tables show it multiplied by the
          // field's factor. The sheet must hold the shown value.
          EXPECT_DOUBLE_EQ(cell.number.Value(), field.value(student, k) * field.shown_factor)
              << letter << " " << field.name;
        }
      }
    }
    // Finds surplus rows, which the loops above would never visit.
    EXPECT_EQ(row, sheet->rows.size()) << letter;
    for (const Field& field : entry.fields) {
      EXPECT_NE(std::find(means.header.begin(), means.header.end(), field.name), means.header.end())
          << field.name;
    }
  }
}

TEST_F(ExportTest, CsvFilesWithBothSeparators) {
  struct Case {
    // Also decides the decimal sign: with a comma between fields the numbers have a point, with a
    // semicolon they have a comma, as in 5.5 and 5,5.
    char separator;
    // The whole text of the students' file, with {disk} where the temporary folder's path will be
    // put in.
    std::string students;
    // The whole text of the means file. Absent cells leave empty fields, so the rows keep the same
    // number of separators, and a mean with one decimal keeps it even when it is zero, as 8.0
    // does.
    std::string means;
  };
  // The order matters: both cases write to the same names, so the second replaces the files of the
  // first, and the check after the loop reads those with semicolons.
  const Case cases[] = {
      {',',
       "Nom,Prénom,Sexe,Année de naissance,CSP,Niveau scolaire,Plan,Demi-plan,Dernière série,"
       "Tests T,Séances A,Séances B,Séances C,Séances D,Séances E,Séances F,"
       "Tolérance orthographique série E,Disque,Fichier\r\n"
       "Lefèvre,Hélène,F,1975,3,2,1,1,C,1,1,1,1,1,1,0,OUI,{disk},ELEV01.DAT\r\n"
       "Martin,\"Paul, dit \"\"P\"\"\",M,1980,5,1,1,2,A,1,2,1,1,1,1,1,NON,{disk},ELEV02.DAT\r\n",
       "Série,Tolérance orthographique,Séance,Plan,Nombre,vitesse,compréhension,efficacité,"
       "efficacité pondérée,score,erreurs,pourcentage,% auteur\r\n"
       "T,,1,,2,175,65,110,55,,,,\r\n"
       "A,,1,1.1,2,5.5,,,,48,,,\r\n"
       "A,,2,1.2,1,8.0,,,,60,,,\r\n"
       "B,,1,1.1,2,190,,,,,,,\r\n"
       "C,,1,1.1,2,4.5,,,,,2.5,,\r\n"
       "D,,1,1.1,2,,,,,,,88,\r\n"
       "E,OUI,1,1.1,1,,,,,70,,,55\r\n"
       "E,NON,1,1.1,1,,,,,80,,,65\r\n"
       "F,,1,1.1,1,7.0,,,,,,,\r\n"},
      {';',
       "Nom;Prénom;Sexe;Année de naissance;CSP;Niveau scolaire;Plan;Demi-plan;Dernière série;"
       "Tests T;Séances A;Séances B;Séances C;Séances D;Séances E;Séances F;"
       "Tolérance orthographique série E;Disque;Fichier\r\n"
       "Lefèvre;Hélène;F;1975;3;2;1;1;C;1;1;1;1;1;1;0;OUI;{disk};ELEV01.DAT\r\n"
       "Martin;\"Paul, dit \"\"P\"\"\";M;1980;5;1;1;2;A;1;2;1;1;1;1;1;NON;{disk};ELEV02.DAT\r\n",
       "Série;Tolérance orthographique;Séance;Plan;Nombre;vitesse;compréhension;efficacité;"
       "efficacité pondérée;score;erreurs;pourcentage;% auteur\r\n"
       "T;;1;;2;175;65;110;55;;;;\r\n"
       "A;;1;1,1;2;5,5;;;;48;;;\r\n"
       "A;;2;1,2;1;8,0;;;;60;;;\r\n"
       "B;;1;1,1;2;190;;;;;;;\r\n"
       "C;;1;1,1;2;4,5;;;;;2,5;;\r\n"
       "D;;1;1,1;2;;;;;;;88;\r\n"
       "E;OUI;1;1,1;1;;;;;70;;;55\r\n"
       "E;NON;1;1,1;1;;;;;80;;;65\r\n"
       "F;;1;1,1;1;7,0;;;;;;;\r\n"},
  };
  for (const Case& c : cases) {
    const ExportRequest request{out.File("classe.csv"), ExportFormat::kCsv, c.separator};
    const auto result = RunExport(request, Disks());
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.separator;
    EXPECT_EQ(std::get<std::string>(result),
              "10 fichiers CSV écrits à côté de « " + request.file +
                  " » : 2 élèves lus sur 1 disque ; 1 fichier refusé (1 sans élève).");
    // The name asked for is only a stem: classe.csv itself is not created, and the tables get a
    // suffix each. The list has the capitals before the small letters, as byte order does.
    EXPECT_EQ(out.Names(), (std::vector<std::string>{
                               "classe-A.csv", "classe-B.csv", "classe-C.csv", "classe-D.csv",
                               "classe-E.csv", "classe-F.csv", "classe-T.csv", "classe-eleves.csv",
                               "classe-erreurs-C.csv", "classe-moyennes.csv"}));
    // Each file opens with the UTF-8 byte-order mark.
    const std::string mark(kUtf8ByteOrderMark);
    // Each student's disk, as named.
    std::string students = c.students;
    // Replaces the placeholder until none is left; 6 is the length of "{disk}". The loop ends
    // because the path put in does not contain the placeholder itself.
    for (std::size_t at; (at = students.find("{disk}")) != std::string::npos;) {
      students.replace(at, 6, disk_folder);
    }
    EXPECT_EQ(ReadAll(out.File("classe-eleves.csv")), mark + students) << c.separator;
    EXPECT_EQ(ReadAll(out.File("classe-moyennes.csv")), mark + c.means) << c.separator;
  }
  // Read once, after the loop, so these are the files of the semicolon case. The percentages 38,
  // 13 and 50 add up to 101 because they are rounded one by one.
  EXPECT_EQ(ReadAll(out.File("classe-erreurs-C.csv")),
            std::string(kUtf8ByteOrderMark) +
                "Nom;Prénom;Nombre total d'erreurs;un mot-signal n'a pas été vu;même début;"
                "même milieu;même fin;sans ressemblance;% un mot-signal n'a pas été vu;"
                "% même début;% même milieu;% même fin;% sans ressemblance\r\n"
                "Lefèvre;Hélène;8;3;1;0;0;4;38;13;0;0;50\r\n"
                "Martin;\"Paul, dit \"\"P\"\"\";7;0;0;0;0;7;0;0;0;0;100\r\n");
}

// Eight full disks: every file far longer than one write, every sheet many rows. The
// files written row by row are the whole tables' text, the workbook their cells.
TEST_F(ExportTest, ManyStudentsAreWrittenRowByRowAsTheWholeTables) {
  // The same disks serve three times: here to build the expected sheets in memory, then for the
  // CSV export and for the workbook. They are therefore kept in a variable and not made on the
  // spot.
  std::vector<std::unique_ptr<Disk>> disks;
  StudentData data;
  LoadedFiles loaded;
  for (int n = 0; n < 8; ++n) {
    disk::Disk d;
    // The second argument runs from 1 to 320 over the eight disks, so no two students are alike.
    // Identical files would be skipped as already read and the count below would fall short.
    for (int i = 1; i <= 40; ++i) d.students.push_back(testing::FullStudent(i, n * 40 + i, 13));
    // DisksOf returns a list of one; its single entry is moved out because a unique_ptr cannot be
    // copied.
    disks.push_back(std::move(DisksOf(d, "plein-" + std::to_string(n)).front()));
    ASSERT_FALSE(disks.back()->Open());
    PassOverDisk(data, *disks.back(), loaded);
    // Closed once its students are in memory, before the exports below go over the same disks from
    // the start.
    disks.back()->Close();
  }
  ASSERT_EQ(data.count(), 320u);
  // The reference for both formats: CsvText turns a sheet into one string for the CSV comparison,
  // and the cells are compared one by one for the workbook.
  const std::vector<Sheet> sheets = BuildExportSheets(data);

  const ExportRequest csv{out.File("classe.csv"), ExportFormat::kCsv, ';'};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(csv, disks)));
  for (const Sheet& sheet : sheets) {
    const std::string text = ReadAll(CsvFileName(csv.file, sheet.file_suffix));
    EXPECT_EQ(text, CsvText(sheet, ';', true)) << sheet.name;
    if (sheet.name == "A") {
      // 4 << 16 is 262,144 bytes. Without this check, smaller test data could quietly stop
      // exercising output in several pieces.
      EXPECT_GT(text.size(), 4u << 16);  // several writes
    }
  }

  const ExportRequest book{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(book, disks)));
  const std::vector<ReadSheet> read = testing::ReadWorkbook(book.file);
  // The workbook has the sheet of charts on top of the tables built in memory.
  ASSERT_EQ(read.size(), sheets.size() + 1);
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const Sheet& sheet = sheets[s];
    ASSERT_EQ(read[s].rows.size(), sheet.rows.size() + 1) << sheet.name;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      // The reader counts the header as row 0, whereas Sheet keeps it apart from its rows, so the
      // read row lies one further on. The failure message adds 2 to give the row number a
      // spreadsheet shows.
      const auto& got = read[s].rows[r + 1];
      for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
        const SheetCell& cell = sheet.rows[r][c];
        // Turns the cell into the form the reader gives: text, number, or nothing for an empty
        // cell, which is expected to be missing from the file or from the end of the row.
        const std::optional<ReadCell> want =
            cell.kind == SheetCell::Kind::kText     ? std::optional(Txt(cell.text))
            : cell.kind == SheetCell::Kind::kNumber ? std::optional(Num(cell.number.Value()))
                                                    : std::nullopt;
        const auto g = c < got.size() ? got[c] : std::nullopt;
        ASSERT_TRUE(Same(want, g)) << sheet.name << " row " << r + 2 << " column " << c + 1
                                   << ": expected " << Show(want) << ", got " << Show(g);
      }
    }
  }
}

// Every text of one element's content between `open` and `close`, in order.
std::vector<std::string> Between(const std::string& xml, const std::string& open,
                                 const std::string& close) {
  // A plain text search, not an XML parser: tags must be written exactly as given, attributes
  // included. The end mark can be any text, so a time cut at "T" leaves just the date.
  std::vector<std::string> found;
  for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos;) {
    at += open.size();
    // If the end mark is missing, this is npos: the rest of the text is taken as the last entry
    // and the next search finds nothing, so the loop still ends.
    const std::size_t end = xml.find(close, at);
    found.push_back(xml.substr(at, end - at));
    at = end;
  }
  return found;
}

// A chart part as one line: its title, then each line's name, categories and values.
std::string ChartSummary(const std::string& xml) {
  // The first text run is taken as the chart's title. A series D chart gives "Série D : moyennes
  // par séance | pourcentage Moyennes!$D$7 Moyennes!$L$7".
  const auto titles = Between(xml, "<a:t>", "</a:t>");
  std::string summary = titles.empty() ? "(sans titre)" : titles[0];
  for (const std::string& series : Between(xml, "<c:ser>", "</c:ser>")) {
    // Matches a name written directly in the chart, not one that refers to a cell. A line without
    // such a name shows up as "?" instead of dropping out of the summary.
    const auto name = Between(series, "<c:tx><c:v>", "</c:v>");
    // The formulas keep the order they have in the file, categories before values, and the
    // expected texts depend on that order.
    const auto ranges = Between(series, "<c:f>", "</c:f>");
    summary += " | " + (name.empty() ? "?" : name[0]);
    for (const std::string& range : ranges) summary += " " + range;
  }
  return summary;
}

// In UTC, so that the result does not depend on the time zone of the machine running the test.
std::string UtcDate(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  gmtime_r(&t, &parts);
  // Room for the ten characters of the date and the closing zero.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// The workbook's properties, its tables' filters, and a line chart a series over the
// cells of Moyennes: series A's two sessions, series E's two tolerance blocks.
TEST_F(ExportTest, TheWorkbookHasItsPropertiesFiltersAndCharts) {
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  // The day is taken before and after the export, and either is accepted, so a run across midnight
  // UTC does not fail.
  const std::string before = UtcDate(std::chrono::system_clock::now());
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, Disks())));
  const std::string after = UtcDate(std::chrono::system_clock::now());

  const std::string core = testing::WorkbookPart(request.file, "docProps/core.xml");
  EXPECT_EQ(Between(core, "<dc:title>", "</dc:title>"),
            std::vector<std::string>{"TAVIRO : résultats des élèves"});
  EXPECT_EQ(Between(core, "<dc:creator>", "</dc:creator>"),
            std::vector<std::string>{std::string("TAVIRO ") + build::kVersion});
  const auto created = Between(core, "<dcterms:created xsi:type=\"dcterms:W3CDTF\">", "T");
  // Stops here when the element is missing or repeated, since the next check reads entry 0.
  ASSERT_EQ(created.size(), 1u) << core;
  EXPECT_TRUE(created[0] == before || created[0] == after) << created[0];

  // Each table filtered on its header row, over all its rows; the charts' sheet is no table.
  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(request.file);
  ASSERT_EQ(sheets.size(), 11u);
  for (const ReadSheet& sheet : sheets) {
    if (sheet.name == "Graphiques") {
      EXPECT_EQ(sheet.autofilter, "");
      continue;
    }
    const std::size_t columns = sheet.rows[0].size();
    // The column letter below is a single character, which holds up to Z.
    ASSERT_LE(columns, 26u);
    // The range takes in the header and all rows. Élèves has 19 columns and 3 rows, so its filter
    // is A1:S3; Moyennes has 13 and 10, which gives A1:M10.
    EXPECT_EQ(sheet.autofilter, "A1:" + std::string(1, static_cast<char>('A' + columns - 1)) +
                                    std::to_string(sheet.rows.size()))
        << sheet.name;
  }

  // Moyennes: T row 2, A rows 3-4, B 5, C 6, D 7, E 8 (OUI) and 9 (NON), F 10; sessions in
  // C, plans in D, the measures from F. A line: its name, its categories, its values.
  const auto line = [](const std::string& name, char categories, char values, int first, int last) {
    // One row is written as a single cell, as in Moyennes!$F$2, and several as a range, as in
    // Moyennes!$F$3:$F$4.
    const auto range = [](char column, int from, int to) {
      const std::string c(1, column);
      return "Moyennes!$" + c + "$" + std::to_string(from) +
             (to == from ? "" : ":$" + c + "$" + std::to_string(to));
    };
    // Categories and values cover the same rows here. Series E's NON lines do not, which is why
    // they are spelled out in the list below.
    return " | " + name + " " + range(categories, first, last) + " " + range(values, first, last);
  };
  const std::string title = " : moyennes par séance";
  // One entry per chart, in the order of the chart parts. Series T is drawn along the sessions in
  // column C because its rows have no plan; the others run along the plans in column D.
  const std::vector<std::string> expected = {
      "Série T" + title + line("vitesse", 'C', 'F', 2, 2) + line("compréhension", 'C', 'G', 2, 2) +
          line("efficacité", 'C', 'H', 2, 2) + line("efficacité pondérée", 'C', 'I', 2, 2),
      "Série A" + title + line("vitesse", 'D', 'F', 3, 4) + line("score", 'D', 'J', 3, 4),
      "Série B" + title + line("vitesse", 'D', 'F', 5, 5),
      "Série C" + title + line("vitesse", 'D', 'F', 6, 6) + line("erreurs", 'D', 'K', 6, 6),
      "Série D" + title + line("pourcentage", 'D', 'L', 7, 7),
      // Along the plans of the first block.
      "Série E" + title + line("score (tolérance OUI)", 'D', 'J', 8, 8) +
          line("% auteur (tolérance OUI)", 'D', 'M', 8, 8) +
          " | score (tolérance NON) Moyennes!$D$8 Moyennes!$J$9" +
          " | % auteur (tolérance NON) Moyennes!$D$8 Moyennes!$M$9",
      "Série F" + title + line("vitesse", 'D', 'F', 10, 10),
  };
  const std::vector<std::string> parts = testing::WorkbookParts(request.file, "xl/charts/chart");
  // Must hold before the loop, which builds the names chart1.xml to chart7.xml from the index.
  ASSERT_EQ(parts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string xml =
        testing::WorkbookPart(request.file, "xl/charts/chart" + std::to_string(i + 1) + ".xml");
    EXPECT_NE(xml.find("<c:lineChart>"), std::string::npos) << i + 1;
    EXPECT_EQ(ChartSummary(xml), expected[i]) << i + 1;
  }
}

// A student who has done only series T and A, named like a formula.
disk::Disk FormulaNameDisk() {
  disk::StudentFile student;
  // Both names begin with a character that a spreadsheet may take for the start of a formula, "="
  // here and "@" below, so one disk covers two cases.
  student.number = 1;
  student.surname = "=1+1";
  student.first_name = "@SUM(A1)";
  student.half_plan = 1;
  student.last_series = 1;  // A
  // Sessions in two series and none in the other five, which also serves the test of series
  // without a chart.
  student.t = {{100, 15, 60, 120}};
  student.a = {{5, 45}};
  disk::Disk d;
  d.roster_count = 1;
  d.students = {student};
  return d;
}

// Series E's blocks of unequal length: every line along the longer one's plans.
TEST(ExportBookTest, SeriesEIsChartedAlongItsLongerBlock) {
  // The students are put straight into the data, without a disk, since just the building of the
  // book is under test.
  StudentData data;
  Student tolerant;
  tolerant.name = std::string(30, ' ');
  tolerant.results_e = {{70, 55}};
  // A copy that differs in tolerance and results. The first student keeps the default tolerance
  // and so lands in the OUI block with one session; this one lands in NON with two.
  Student strict = tolerant;
  strict.spelling_tolerance = false;
  strict.results_e = {{80, 65}, {82, 66}};
  data.students = {tolerant, strict};
  const ExportBook book = BuildExportBook(data);
  // One entry per series even if nobody has done it: the six others are present here with no
  // lines.
  ASSERT_EQ(book.charts.size(), 7u);
  // The charts follow the order T, A, B, C, D, E, F, so index 5 is series E.
  const SheetChart& e = book.charts[5];
  // Two measures, score and % auteur, for two tolerance blocks; the OUI lines come first.
  ASSERT_EQ(e.lines.size(), 4u);
  // Moyennes: OUI's row first, then NON's two.
  const Sheet& means = book.sheets.back();
  ASSERT_EQ(means.rows.size(), 3u);
  // Rows are counted from 0 without the header: OUI has row 0, NON has rows 1 and 2. The
  // categories start at 1 because NON is the longer block.
  EXPECT_EQ(e.categories.first_row, 1u);
  EXPECT_EQ(e.categories.rows, 2u);
  EXPECT_EQ(means.header[e.categories.column], "Plan");
  // The shorter block keeps its own single value and is not stretched to the length of the
  // categories.
  EXPECT_EQ(e.lines[0].values.rows, 1u);
  EXPECT_EQ(e.lines[2].name, "score (tolérance NON)");
  EXPECT_EQ(e.lines[2].values.first_row, 1u);
  EXPECT_EQ(e.lines[2].values.rows, 2u);
  EXPECT_EQ(means.header[e.lines[2].values.column], "score");
  for (std::size_t i = 0; i < book.charts.size(); ++i) {
    EXPECT_EQ(book.charts[i].lines.empty(), i != 5) << book.charts[i].title;
  }
}

// The sheet of charts says whose means it draws: everyone's, or the sample's.
TEST(ExportBookTest, TheChartsSayWhoseMeansTheyDraw) {
  StudentData data;
  Student student;
  student.name = std::string(30, ' ');
  data.students = {student};
  // Without a selection the heading speaks of all students.
  EXPECT_EQ(BuildExportBook(data).charts_heading,
            "Moyennes de tous les élèves par séance, d'après la feuille « Moyennes »");
  Selection sample;
  // The switch alone changes the wording; no criterion is set, so the heading does not depend on
  // who is in the sample.
  sample.sample_switch = true;
  EXPECT_EQ(BuildExportBook(data, &sample).charts_heading,
            "Moyennes de l'échantillon par séance, d'après la feuille « Moyennes »");
}

// A series nobody has done has no chart: its place says so.
TEST_F(ExportTest, ASeriesWithoutSessionsHasNoChart) {
  const auto disks = DisksOf(FormulaNameDisk(), "formules");
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, disks)));
  // Series T and A are the two this student has done. No empty chart parts are written for the
  // others.
  EXPECT_EQ(testing::WorkbookParts(request.file, "xl/charts/chart").size(), 2u);
  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(request.file);
  ASSERT_EQ(sheets.back().name, "Graphiques");
  // Gathers the texts in sheet order and skips absent cells, so the check does not depend on where
  // the headings are placed.
  std::vector<std::string> texts;
  for (const auto& row : sheets.back().rows) {
    for (const auto& cell : row) {
      if (cell) texts.push_back(cell->text);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Moyennes de tous les élèves par séance, d'après la feuille « Moyennes »",
                       "Série B : moyennes par séance : aucune séance",
                       "Série C : moyennes par séance : aucune séance",
                       "Série D : moyennes par séance : aucune séance",
                       "Série E : moyennes par séance : aucune séance",
                       "Série F : moyennes par séance : aucune séance"}));
}

// Two students of the same name, from two disks: the Élèves sheet says where each was read.
TEST_F(ExportTest, TwoStudentsOfTheSameNameAreToldApart) {
  std::vector<std::unique_ptr<Disk>> disks;
  // The numbers give the file names checked at the end, ELEV01.DAT and ELEV07.DAT. The students
  // have no sessions, yet they must still be listed in Élèves.
  for (const int number : {1, 7}) {
    disk::StudentFile student;
    student.number = number;
    student.surname = "Durand";
    student.first_name = "Marie";
    student.birth_year = static_cast<std::uint8_t>(80 + number);  // two files, not one twice
    disk::Disk d;
    d.roster_count = 1;
    d.students = {student};
    disks.push_back(std::move(DisksOf(d, "disque-" + std::to_string(number)).front()));
  }
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, disks)));
  // Held by value: the workbook read is a temporary, and a reference to its first sheet would
  // dangle after this line.
  const ReadSheet students = testing::ReadWorkbook(request.file).at(0);
  ASSERT_EQ(students.rows.size(), 3u);
  // Disque and Fichier are the last two columns. Counting from the end keeps this right when a
  // series adds a column before them.
  const std::size_t disk_column = students.rows[0].size() - 2;
  EXPECT_EQ(students.rows[0][disk_column], Txt("Disque"));
  EXPECT_EQ(students.rows[0][disk_column + 1], Txt("Fichier"));
  for (std::size_t r = 1; r <= 2; ++r) {
    EXPECT_EQ(students.rows[r][0], Txt("Durand"));
    // The rows come in the order in which the disks were given, so row 1 belongs to the first
    // disk.
    EXPECT_EQ(students.rows[r][disk_column], Txt(disks[r - 1]->name()));
  }
  EXPECT_EQ(students.rows[1][disk_column + 1], Txt("ELEV01.DAT"));
  EXPECT_EQ(students.rows[2][disk_column + 1], Txt("ELEV07.DAT"));
}

// Gnumeric, a spreadsheet program of its own, opens the workbook with its charts, filters
// and properties.
TEST_F(ExportTest, GnumericOpensTheWorkbook) {
  if (!FindInPath("ssconvert")) {
    // Skipped, not failed, so the suite can run on a machine without the tool.
    GTEST_SKIP() << "ssconvert is not installed (Debian gnumeric, tools/install-deps)";
  }
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, Disks())));
  // Written to the source folder, which leaves the folder of the exports to the workbook.
  const std::string converted = dir.File("classe.gnumeric");
  const ChildResult run = RunChild({"ssconvert", request.file, converted}, {}, 1 << 20);
  ASSERT_TRUE(run.started);
  // Prints what ssconvert had to say, since its exit status alone would not tell why it rejected
  // the file.
  ASSERT_EQ(run.exit_status, 0) << std::string(run.output.begin(), run.output.end());
  // A .gnumeric file is gzip-compressed XML.
  const ChildResult xml = RunChild({"gzip", "-dc", converted}, {}, 64 << 20);
  ASSERT_TRUE(xml.started && xml.exit_status == 0);
  const std::string text(xml.output.begin(), xml.output.end());
  // Counts the places where the text occurs by moving on one character after each find.
  const auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("<gnm:SheetObjectGraph"), 7);
  // One filter for each of the ten tables. The space after the name keeps the enclosing Filters
  // element from being counted.
  EXPECT_EQ(count("<gnm:Filter "), 10);
  EXPECT_EQ(count("<gnm:Name>Graphiques</gnm:Name>"), 1);
  EXPECT_NE(text.find("TAVIRO : résultats des élèves"), std::string::npos);
}

// --no-bom: the same files without the mark.
TEST_F(ExportTest, CsvFilesWithoutTheByteOrderMark) {
  // Not const, because the same request is changed and run again below.
  ExportRequest request{out.File("avec.csv"), ExportFormat::kCsv, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, Disks())));
  // Another stem, so the second run leaves the files of the first in place for the comparison.
  request.file = out.File("sans.csv");
  request.byte_order_mark = false;
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, Disks())));
  for (const std::string table : {"eleves", "T", "A", "erreurs-C", "moyennes"}) {
    const std::string with = ReadAll(out.File("avec-" + table + ".csv"));
    const std::string without = ReadAll(out.File("sans-" + table + ".csv"));
    // Must pass before the mark is cut off: the next line compares everything after it, byte for
    // byte.
    ASSERT_TRUE(with.starts_with(kUtf8ByteOrderMark)) << table;
    EXPECT_EQ(without, with.substr(kUtf8ByteOrderMark.size())) << table;
    // The very first bytes are the header's, so nothing else has taken the place of the mark.
    EXPECT_TRUE(without.starts_with("Nom,") || without.starts_with("Série,")) << table;
  }
}

// A text a spreadsheet would read as a formula is written after an apostrophe; numbers,
// negative ones too, stay numbers.
TEST(CsvTextTest, FormulaLikeTextsAreNeutralised) {
  struct Case {
    SheetCell cell;
    // The whole field, with the quotes around it where the writer needs them. A number uses the
    // decimal comma that goes with the semicolon: {-55, 1} is -55 with one decimal, written -5,5.
    std::string field;  // as written with ';'
  };
  // The last six texts show the limits: a sign inside a name or after its first letter changes
  // nothing, a text that already begins with an apostrophe gets no second one, and an empty text
  // stays empty.
  const Case cases[] = {
      {SheetCell::Text("=1+1"), "'=1+1"},
      {SheetCell::Text("+33 6 12"), "'+33 6 12"},
      {SheetCell::Text("-2+3"), "'-2+3"},
      {SheetCell::Text("@SUM(A1:A9)"), "'@SUM(A1:A9)"},
      {SheetCell::Text("\t=1"), "'\t=1"},
      {SheetCell::Text("\r=1"), "\"'\r=1\""},  // a line end: quoted as well
      {SheetCell::Text("=\"a\";b"), "\"'=\"\"a\"\";b\""},
      {SheetCell::Number({-55, 1}), "-5,5"},
      {SheetCell::Whole(-3), "-3"},
      {SheetCell::Text("Dupont"), "Dupont"},
      {SheetCell::Text("Jean-Paul"), "Jean-Paul"},
      {SheetCell::Text("a=b"), "a=b"},
      {SheetCell::Text("'=1"), "'=1"},
      {SheetCell::Text(""), ""},
  };
  for (const Case& c : cases) {
    // A sheet of one column and one row, so the field is all that stands between the header line
    // and the closing line end.
    Sheet sheet{"S", "s", {"Nom"}, {{c.cell}}};
    EXPECT_EQ(CsvText(sheet, ';', false), "Nom\r\n" + c.field + "\r\n")
        << ::testing::PrintToString(c.field);
  }
  // With a tab as separator a neutralised tab is quoted too.
  Sheet tab{"S", "s", {"=titre"}, {{SheetCell::Text("\tx")}}};
  // The header goes through the same treatment as the cells. The tab now separates fields, so the
  // text containing it needs quotes, whereas with a semicolon it was written without them.
  EXPECT_EQ(CsvText(tab, '\t', true), std::string(kUtf8ByteOrderMark) + "'=titre\r\n\"'\tx\"\r\n");
}

// A name that looks like a formula: a text cell in the workbook, after an apostrophe in
// the CSV files.
TEST_F(ExportTest, AFormulaLikeNameStaysText) {
  const auto disks = DisksOf(FormulaNameDisk(), "formules");

  const ExportRequest book{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(book, disks)));
  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(book.file);
  // The loop reads index 2, so at least three sheets are needed.
  ASSERT_GE(sheets.size(), 3u);
  for (const std::size_t s : {0, 2}) {  // Élèves, A
    ASSERT_GE(sheets[s].rows.size(), 2u) << sheets[s].name;
    // Compared as text cells without an apostrophe: the workbook has a cell type for text, so the
    // name is stored unchanged.
    EXPECT_EQ(sheets[s].rows[1].at(0), Txt("=1+1")) << sheets[s].name;
    EXPECT_EQ(sheets[s].rows[1].at(1), Txt("@SUM(A1)")) << sheets[s].name;
  }
  // No formula anywhere: every sheet's cells are values.
  for (std::size_t n = 1; n <= sheets.size(); ++n) {
    // Sheet parts are numbered from 1, the sheet of charts included. The raw XML is searched
    // because the values read back would not reveal a formula stored beside them.
    const std::string xml =
        testing::WorkbookPart(book.file, "xl/worksheets/sheet" + std::to_string(n) + ".xml");
    EXPECT_EQ(xml.find("<f>"), std::string::npos) << n;
  }

  const ExportRequest csv{out.File("classe.csv"), ExportFormat::kCsv, ';'};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(csv, disks)));
  const std::string students = ReadAll(out.File("classe-eleves.csv"));
  // The line end in front ties the match to the start of a row, so the name is found in the first
  // column and not elsewhere.
  EXPECT_NE(students.find("\r\n'=1+1;'@SUM(A1);"), std::string::npos) << students;
  // The whole row: session 1, plan 1,1, speed 5 and score 45. The numbers have no apostrophe.
  EXPECT_NE(ReadAll(out.File("classe-A.csv")).find("\r\n'=1+1;'@SUM(A1);1;1,1;5;45\r\n"),
            std::string::npos);
}

TEST_F(ExportTest, TheSameDiskTwiceIsReadOnce) {
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  // Two disk objects over one folder make six files in all: two students read, two counted as
  // already read on the second pass, and the file without a student refused on both.
  const auto result = RunExport(request, Disks(2));
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result),
            "« " + request.file +
                " » écrit : 2 élèves lus sur 2 disques ; 2 fichiers refusés (2 sans élève) ; 2 "
                "fichiers déjà lus, ignorés.");
  // The header and two students: the second pass has added no row.
  EXPECT_EQ(testing::ReadWorkbook(request.file)[0].rows.size(), 3u);
}

}  // namespace
}  // namespace taviro
