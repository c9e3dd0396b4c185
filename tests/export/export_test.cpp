// The export: the workbook read back cell by cell, the CSV files with both separators, the
// means against the series tables' screens, and the real program's bad-input table.
#include "export/export_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codepage/cp850.hpp"
#include "disk_writer.hpp"
#include "export/export_sheets.hpp"
#include "export/xlsx_writer.hpp"
#include "loading/disk_pass.hpp"
#include "models/catalogue.hpp"
#include "models/sample.hpp"
#include "support/temp_dir.hpp"
#include "support/xlsx_reader.hpp"

namespace taviro {
namespace {

using testing::Num;
using testing::ReadCell;
using testing::ReadSheet;
using testing::Txt;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Two students and, as file 3, a file with no student: Hélène has one session of every
// series but F, Paul two of A and one of every other.
disk::Disk SmallDisk() {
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
  helene.last_series = 5;  // C
  helene.t = {{100, 15, 60, 120}};
  helene.a = {{5, 45}};
  helene.b = {18};
  helene.c = {{4, 3}};
  helene.c_errors = {3, 1, 0, 0, 4};
  helene.d = {85};
  helene.e = {{70, 55}};

  disk::StudentFile paul;
  paul.number = 2;
  paul.surname = "Martin";
  paul.first_name = "Paul, dit \"P\"";
  paul.sex = 'M';
  paul.birth_year = 80;
  paul.csp = 5;
  paul.school_level = 1;
  paul.plan = 0;
  paul.half_plan = 2;
  paul.last_series = 1;  // A
  paul.spelling_tolerance = false;
  paul.t = {{100, 20, 70, 100}};
  paul.a = {{6, 50}, {8, 60}};
  paul.b = {20};
  paul.c = {{5, 2}};
  paul.c_errors = {0, 0, 0, 0, 7};
  paul.d = {90};
  paul.e = {{80, 65}};
  paul.f = {7};

  disk::StudentFile nobody;
  nobody.number = 3;
  nobody.sex = ' ';

  disk::Disk d;
  d.roster_count = 3;
  d.students = {helene, paul, nobody};
  return d;
}

const std::string kPaul = "Paul, dit \"P\"";

// What the small disk's workbook holds, sheet by sheet; an empty optional is no cell.
struct ExpectedSheet {
  std::string name;
  std::vector<std::vector<std::optional<ReadCell>>> rows;
};

std::vector<ExpectedSheet> SmallDiskWorkbook() {
  const auto none = std::optional<ReadCell>();
  return {
      {"Élèves",
       {{Txt("Nom"), Txt("Prénom"), Txt("Sexe"), Txt("Année de naissance"), Txt("CSP"),
         Txt("Niveau scolaire"), Txt("Plan"), Txt("Demi-plan"), Txt("Dernière série"),
         Txt("Tests T"), Txt("Séances A"), Txt("Séances B"), Txt("Séances C"), Txt("Séances D"),
         Txt("Séances E"), Txt("Séances F"), Txt("Tolérance orthographique série E")},
        {Txt("Lefèvre"), Txt("Hélène"), Txt("F"), Num(1975), Num(3), Num(2), Num(1), Num(1),
         Txt("C"), Num(1), Num(1), Num(1), Num(1), Num(1), Num(1), Num(0), Txt("OUI")},
        {Txt("Martin"), Txt(kPaul), Txt("M"), Num(1980), Num(5), Num(1), Num(1), Num(2), Txt("A"),
         Num(1), Num(2), Num(1), Num(1), Num(1), Num(1), Num(1), Txt("NON")}}},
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
  };
}

std::string Show(const std::optional<ReadCell>& cell) {
  if (!cell) return "(vide)";
  return cell->number ? "nombre " + std::to_string(cell->value) : "texte « " + cell->text + " »";
}

bool Same(const std::optional<ReadCell>& want, const std::optional<ReadCell>& got) {
  if (!want || !got) return want.has_value() == got.has_value();
  if (want->number != got->number) return false;
  return want->number ? std::abs(want->value - got->value) < 1e-9 : want->text == got->text;
}

class ExportTest : public ::testing::Test {
 protected:
  ExportTest() { disk::WriteDisk(SmallDisk(), disk_folder); }

  std::vector<std::unique_ptr<Disk>> Disks(int times = 1) const {
    std::vector<std::unique_ptr<Disk>> disks;
    for (int i = 0; i < times; ++i) {
      disks.push_back(std::make_unique<FolderDisk>(disk_folder, disk_folder));
    }
    return disks;
  }
  testing::TempDir dir;
  testing::TempDir out;
  const std::string disk_folder = dir.File("disque/");
};

TEST_F(ExportTest, TheWorkbookHoldsTheSmallDiskCellByCell) {
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  const auto result = RunExport(request, Disks());
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result),
            "« " + request.file +
                " » écrit : 2 élèves lus sur 1 disque ; 1 fichier refusé (1 sans élève).");

  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(request.file);
  const std::vector<ExpectedSheet> expected = SmallDiskWorkbook();
  ASSERT_EQ(sheets.size(), expected.size());
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const ReadSheet& sheet = sheets[s];
    EXPECT_EQ(sheet.name, expected[s].name);
    EXPECT_EQ(sheet.frozen_rows, 1) << sheet.name;
    ASSERT_EQ(sheet.rows.size(), expected[s].rows.size()) << sheet.name;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const auto& want = expected[s].rows[r];
      const auto& got = sheet.rows[r];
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

TEST_F(ExportTest, NumbersKeepTheirShownDecimalsAndColumnsFitTheirTexts) {
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  ASSERT_TRUE(std::holds_alternative<std::string>(RunExport(request, Disks())));
  const std::vector<ReadSheet> sheets = testing::ReadWorkbook(request.file);
  ASSERT_EQ(sheets.size(), 10u);
  const ReadSheet& means = sheets[9];
  EXPECT_EQ(means.number_formats.at("F3"), "0.0");  // series A speed, "##.#"
  EXPECT_EQ(means.number_formats.at("D3"), "0.0");  // plan 1.1
  EXPECT_EQ(means.number_formats.at("J3"), "0");    // series A score, "###"
  EXPECT_EQ(means.number_formats.at("E3"), "0");    // the count
  // Each column at least as wide as its longest text, the header's included.
  for (const ReadSheet& sheet : sheets) {
    for (std::size_t c = 0; c < sheet.rows[0].size(); ++c) {
      std::size_t longest = 0;
      for (const auto& row : sheet.rows) {
        if (c < row.size() && row[c] && !row[c]->number) {
          longest = std::max(longest, Utf8Length(row[c]->text));
        }
      }
      ASSERT_LT(c, sheet.widths.size()) << sheet.name;
      EXPECT_GE(sheet.widths[c], static_cast<double>(longest)) << sheet.name << " column " << c;
    }
  }
}

// A field or measure added to the catalogue is a column of its series' sheet and of the
// means, with the values the tables show.
TEST_F(ExportTest, EveryFieldOfTheCatalogueIsAColumn) {
  StudentData data;
  LoadedFiles loaded;
  FolderDisk disk(disk_folder, disk_folder);
  ASSERT_FALSE(disk.Open());
  PassOverDisk(data, disk, loaded);
  ASSERT_EQ(data.count(), 2u);
  const std::vector<Sheet> sheets = BuildExportSheets(data);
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
    std::size_t row = 0;
    for (const Student& student : data.students) {
      for (std::size_t k = 0; k < student.Sessions(entry.series); ++k, ++row) {
        for (const Field& field : entry.fields) {
          const auto column = std::find(sheet->header.begin(), sheet->header.end(), field.name);
          ASSERT_NE(column, sheet->header.end()) << letter << " " << field.name;
          const SheetCell& cell = sheet->rows.at(row).at(column - sheet->header.begin());
          EXPECT_EQ(cell.kind, SheetCell::Kind::kNumber);
          EXPECT_DOUBLE_EQ(cell.number.Value(), field.value(student, k) * field.shown_factor)
              << letter << " " << field.name;
        }
      }
    }
    EXPECT_EQ(row, sheet->rows.size()) << letter;
    for (const Field& field : entry.fields) {
      EXPECT_NE(std::find(means.header.begin(), means.header.end(), field.name), means.header.end())
          << field.name;
    }
  }
}

TEST_F(ExportTest, CsvFilesWithBothSeparators) {
  struct Case {
    char separator;
    std::string students;
    std::string means;
  };
  const Case cases[] = {
      {',',
       "Nom,Prénom,Sexe,Année de naissance,CSP,Niveau scolaire,Plan,Demi-plan,Dernière série,"
       "Tests T,Séances A,Séances B,Séances C,Séances D,Séances E,Séances F,"
       "Tolérance orthographique série E\r\n"
       "Lefèvre,Hélène,F,1975,3,2,1,1,C,1,1,1,1,1,1,0,OUI\r\n"
       "Martin,\"Paul, dit \"\"P\"\"\",M,1980,5,1,1,2,A,1,2,1,1,1,1,1,NON\r\n",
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
       "Tolérance orthographique série E\r\n"
       "Lefèvre;Hélène;F;1975;3;2;1;1;C;1;1;1;1;1;1;0;OUI\r\n"
       "Martin;\"Paul, dit \"\"P\"\"\";M;1980;5;1;1;2;A;1;2;1;1;1;1;1;NON\r\n",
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
    EXPECT_EQ(out.Names(), (std::vector<std::string>{
                               "classe-A.csv", "classe-B.csv", "classe-C.csv", "classe-D.csv",
                               "classe-E.csv", "classe-F.csv", "classe-T.csv", "classe-eleves.csv",
                               "classe-erreurs-C.csv", "classe-moyennes.csv"}));
    EXPECT_EQ(ReadAll(out.File("classe-eleves.csv")), c.students) << c.separator;
    EXPECT_EQ(ReadAll(out.File("classe-moyennes.csv")), c.means) << c.separator;
  }
  EXPECT_EQ(ReadAll(out.File("classe-erreurs-C.csv")),
            "Nom;Prénom;Nombre total d'erreurs;un mot-signal n'a pas été vu;même début;"
            "même milieu;même fin;sans ressemblance;% un mot-signal n'a pas été vu;"
            "% même début;% même milieu;% même fin;% sans ressemblance\r\n"
            "Lefèvre;Hélène;8;3;1;0;0;4;38;13;0;0;50\r\n"
            "Martin;\"Paul, dit \"\"P\"\"\";7;0;0;0;0;7;0;0;0;0;100\r\n");
}

TEST_F(ExportTest, TheSameDiskTwiceIsReadOnce) {
  const ExportRequest request{out.File("classe.xlsx"), ExportFormat::kXlsx, ','};
  const auto result = RunExport(request, Disks(2));
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result),
            "« " + request.file +
                " » écrit : 2 élèves lus sur 2 disques ; 2 fichiers refusés (2 sans élève) ; 2 "
                "fichiers déjà lus, ignorés.");
  EXPECT_EQ(testing::ReadWorkbook(request.file)[0].rows.size(), 3u);
}

}  // namespace
}  // namespace taviro
