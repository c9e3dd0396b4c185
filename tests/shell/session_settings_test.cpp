// The CHOICE and SAMPLE options and the settings file, as ParseArguments reads them: the
// values they set, and the errors that name the option and the values it takes.
#include "shell/session_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp850.hpp"
#include "models/catalogue.hpp"
#include "models/name_search.hpp"
#include "shell/command_line.hpp"

namespace taviro {
namespace {

// Builds an argument list shaped like main's: the program name, the arguments, then a null
// pointer. The vector is taken by value because argv needs writable characters, and the copies
// must last until ParseArguments returns.
std::variant<Arguments, UsageError> Parse(std::vector<std::string> args,
                                          const SettingsText* settings = nullptr) {
  // The name goes in before the pointers are taken: inserting moves the strings, and a short
  // string's characters move with it, so pointers taken earlier would no longer be good.
  args.insert(args.begin(), "taviro");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The size counts the program name but not the closing null pointer, as argc does.
  return ParseArguments(static_cast<int>(args.size()), argv.data(), settings);
}

// For command lines that should be accepted. A refusal records its message as a failure and gives
// default Arguments, so the test goes on to its other checks instead of throwing in std::get.
Arguments Parsed(std::vector<std::string> args, const SettingsText* settings = nullptr) {
  auto parsed = Parse(args, settings);
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<Arguments>(parsed);
}

// For command lines that should be refused. One that is accepted gives a text that no expected
// message equals, so the comparison fails and shows what happened.
std::string ErrorOf(std::vector<std::string> args, const SettingsText* settings = nullptr) {
  auto parsed = Parse(args, settings);
  if (auto* error = std::get_if<UsageError>(&parsed)) return error->message;
  return "(accepted)";
}

// The table choices set, as their letters ("TC*" with the card).
std::string Tables(const AutomaticChoices& automatic) {
  std::string letters;
  for (std::size_t i = 0; i < kTableChoiceCount; ++i) {
    // The flags count from 1 and kTableChoices from 0, so choice i is flag i + 1.
    if (!automatic.tables[i + 1]) continue;
    letters += kTableChoices[i].series ? SeriesLetter(*kTableChoices[i].series) : '*';
  }
  return letters;
}

// The numbers of the measures set, rising whatever order they were typed in. The loop starts at 0,
// which is no measure's number, so that a flag set there by mistake shows up in the comparison.
std::vector<int> Charts(const AutomaticChoices& automatic) {
  std::vector<int> measures;
  for (int m = 0; m <= kMeasureCount; ++m) {
    if (automatic.histograms[static_cast<std::size_t>(m)]) measures.push_back(m);
  }
  return measures;
}

TEST(SessionOptionsTest, ChoicesReadFromTheTables) {
  struct Case {
    std::vector<std::string> args;
    std::string tables;
    std::vector<int> charts;
    bool sample_students;
  };
  // The letters follow the order of kTableChoices, so "f,c,T" gives "TCF". A repeated option
  // replaces its own earlier list and nothing else: with --tables=A, --cards, --tables=B, the A
  // goes but the card stays. In the same way --charts=4 is dropped for D:pourcentage, which is
  // measure 8. Letters and measure names are read in either case.
  const Case cases[] = {
      {{"--tables=T"}, "T", {}, false},
      {{"--tables=all"}, "TABCDEF", {}, false},
      {{"--tables=f,c,T"}, "TCF", {}, false},
      {{"--cards"}, "*", {}, false},
      {{"--tables=A", "--cards", "--tables=B"}, "B*", {}, false},  // a later list replaces
      {{"--charts=T:vitesse,T:eff.pond.,C:erreurs"}, "", {1, 2, 7}, false},
      {{"--charts=t:VITESSE,10"}, "", {1, 10}, false},
      {{"--charts=all"}, "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
      {{"--charts=4", "--charts=D:pourcentage"}, "", {8}, false},
      {{"--students=sample", "--sample"}, "", {}, true},
      {{"--students=sample", "--students=all"}, "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = c.args;
    args.push_back("disque");
    const Arguments parsed = Parsed(args);
    EXPECT_EQ(Tables(parsed.session.automatic), c.tables);
    EXPECT_EQ(Charts(parsed.session.automatic), c.charts);
    EXPECT_EQ(parsed.session.automatic.sample_students, c.sample_students);
    // Naming an option is enough to set this, even when it leaves each choice off, as
    // --students=all does in the last case.
    EXPECT_TRUE(parsed.session.given);
  }
  // No option of the kind: nothing set, and the program starts as it always did.
  EXPECT_FALSE(Parsed({"disque"}).session.given);
}

// The criteria are accepted only together with --sample, so each command line here that has one
// also has the switch.
TEST(SessionOptionsTest, CriteriaReadWithTheirBounds) {
  const Arguments parsed =
      Parsed({"--run", "--sample", "--sex=f", "--born=1975..1985", "--csp=3", "--level=2..5",
              "--filter=4", "--student=petit anais", "disque"});
  const Selection& selection = parsed.session.selection;
  EXPECT_EQ(parsed.action, CommandLine::Action::kAutomaticRun);
  EXPECT_TRUE(selection.sample_switch);
  // Typed as "f", stored in upper case.
  EXPECT_EQ(selection.sex, 'F');
  // Years are stored from 1900, as the files hold them.
  EXPECT_EQ(selection.year, (Range{75, 85}));
  // A single value becomes a range with equal ends: 3 is read as 3..3.
  EXPECT_EQ(selection.csp, (Range{3, 3}));
  EXPECT_EQ(selection.level, (Range{2, 5}));
  EXPECT_EQ(selection.filter, 4);
  EXPECT_EQ(parsed.session.student, "petit anais");
  // The widest a year may be.
  EXPECT_EQ(Parsed({"--sample", "--born=1900..2155"}).session.selection.year, (Range{0, 255}));

  // The value of --scale has an equals sign of its own: "2=10..20" is measure 2 from 10 to 20.
  // Unlike the lists of --tables and --charts, each --scale adds to the ones before it.
  const Arguments scaled =
      Parsed({"--scale=T:vitesse=0..6000", "--scale=C:erreurs=auto", "--scale=2=10..20"});
  const auto& scales = scaled.session.scales;
  // An assertion that stops the test, since the lines below read through these optionals.
  ASSERT_TRUE(scales[1] && scales[7] && scales[2]);
  EXPECT_EQ(scales[1]->upper, 6000);
  EXPECT_FALSE(scales[1]->automatic);
  // "auto" still fills the measure's slot, with the automatic flag on. A measure that no option
  // names has an empty slot, as measure 3 shows.
  EXPECT_TRUE(scales[7]->automatic);
  EXPECT_EQ(scales[2]->lower, 10);
  EXPECT_FALSE(scales[3].has_value());
}

// Messages are compared whole, so a change of wording in the parser, or a new series or measure,
// has to be made here too.
TEST(SessionOptionsTest, EachBadValueNamesTheOptionAndTheValuesItTakes) {
  const std::string series = "(T, A, B, C, D, E, F ou all)";
  // The names stand in the order of their numbers: T:vitesse is 1, C:erreurs 7 and F:vitesse 10.
  const std::string measures =
      "T:vitesse, T:eff.pond., A:vitesse, A:score, B:vitesse, C:vitesse, C:erreurs, "
      "D:pourcentage, E:score, F:vitesse, ou leur numéro de 1 à 10";
  const std::string years = "(de 1900 à 2155, ANNÉE ou ANNÉE..ANNÉE, l'année en quatre chiffres)";
  const std::string scale_form =
      "(MESURE=BAS..HAUT, de 0 à 99999 avec BAS < HAUT, ou "
      "MESURE=auto ; MESURE : " +
      measures + ")";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Three kinds of bad range have different messages. Text that is not made of plain numbers is
  // unreadable ("19x5", "-1"). Numbers beyond the limits are out of bounds, and "75" is among them
  // because a year is not completed to 1975. Ends in the wrong order, as in 1985..1975, have a
  // message of their own. A scale with equal ends, such as 10..10, counts as out of bounds.
  const Case cases[] = {
      {{"--tables=X"}, "« --tables » : série inconnue « X » " + series},
      {{"--tables=T,,A"}, "« --tables » : liste de séries incomplète " + series},
      {{"--tables=fiches"}, "« --tables » : série inconnue « fiches » " + series},
      {{"--charts=T:lenteur"},
       "« --charts » : mesure inconnue « T:lenteur » (" + measures + ", ou all)"},
      {{"--charts=11"}, "« --charts » : mesure inconnue « 11 » (" + measures + ", ou all)"},
      {{"--charts=0"}, "« --charts » : mesure inconnue « 0 » (" + measures + ", ou all)"},
      {{"--students=some"},
       "« --students » : valeur inconnue « some » (all : tous les élèves, "
       "sample : ceux de l'échantillon)"},
      {{"--sample", "--sex=X"}, "« --sex » : valeur inconnue « X » (M ou F)"},
      {{"--sample", "--born=75"}, "« --born » : « 75 » hors des bornes " + years},
      {{"--sample", "--born=1899..1950"}, "« --born » : « 1899..1950 » hors des bornes " + years},
      {{"--sample", "--born=2156"}, "« --born » : « 2156 » hors des bornes " + years},
      {{"--sample", "--born=1985..1975"},
       "« --born » : « 1985..1975 » : la borne inférieure dépasse la supérieure " + years},
      {{"--sample", "--born=19x5"}, "« --born » : valeur illisible « 19x5 » " + years},
      {{"--sample", "--csp=0..4"}, "« --csp » : « 0..4 » hors des bornes (de 1 à 9, N ou N..N)"},
      {{"--sample", "--level=-1"}, "« --level » : valeur illisible « -1 » (de 1 à 5, N ou N..N)"},
      {{"--sample", "--filter=1"},
       "« --filter » : valeur inconnue « 1 » (un nombre de tests T de 2 à 13)"},
      {{"--sample", "--filter=14"},
       "« --filter » : valeur inconnue « 14 » (un nombre de tests T de 2 à 13)"},
      {{"--scale=T:vitesse"}, "« --scale » : échelle illisible « T:vitesse » " + scale_form},
      {{"--scale=X:y=0..10"}, "« --scale » : mesure inconnue « X:y » " + scale_form},
      {{"--scale=1=10..10"}, "« --scale » : « 1=10..10 » hors des bornes " + scale_form},
      {{"--scale=1=0..100000"}, "« --scale » : « 1=0..100000 » hors des bornes " + scale_form},
      {{"--scale=1=5"}, "« --scale » : échelle illisible « 1=5 » " + scale_form},
      // What goes with what, before any disk is read.
      {{"--run", "--export=a.xlsx", "d"}, "« --run » : ne va pas avec --export"},
      {{"--export=a.xlsx", "--tables=T", "d"}, "« --tables » : ne va pas avec --export"},
      {{"--export=a.xlsx", "--cards", "d"}, "« --cards » : ne va pas avec --export"},
      {{"--export=a.xlsx", "--charts=1", "d"}, "« --charts » : ne va pas avec --export"},
      {{"--export=a.xlsx", "--students=all", "d"}, "« --students » : ne va pas avec --export"},
      {{"--run"}, "« --run » : il faut au moins un DISQUE à lire"},
      {{"--run", "--sex=F", "d"}, "« --sex » : ne va qu'avec --sample"},
      {{"--export=a.xlsx", "--born=1980", "d"}, "« --born » : ne va qu'avec --sample"},
      {{"--run", "--students=sample", "d"}, "« --students=sample » : ne va qu'avec --sample"},
      {{"--student=Petit"}, "« --student » : il faut un DISQUE où chercher l'élève"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(ErrorOf(c.args), c.message);
  }
}

TEST(SessionOptionsTest, TheExportTakesTheSample) {
  const Arguments parsed = Parsed({"--export=groupe.xlsx", "--sample", "--sex=F", "d"});
  // Both optionals must be filled before the lines below read through them: the request, and the
  // sample inside it.
  ASSERT_TRUE(parsed.export_request && parsed.export_request->sample);
  EXPECT_TRUE(parsed.export_request->sample->sample_switch);
  EXPECT_EQ(parsed.export_request->sample->sex, 'F');
  // The individual and the scales change nothing in a workbook, but are checked.
  EXPECT_EQ(Parsed({"--export=g.xlsx", "--student=Petit", "--scale=1=auto", "d"}).action,
            CommandLine::Action::kExport);
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // beginning of the message and leaves its end free.
  EXPECT_EQ(ErrorOf({"--export=g.xlsx", "--scale=1=9..2", "d"}).rfind("« --scale » : ", 0), 0u);
  // Without --sample: the means of everyone, as before.
  EXPECT_FALSE(Parsed({"--export=groupe.xlsx", "d"}).export_request->sample.has_value());
}

// The settings act like options typed before those of the command line. The usual rule that a
// later list replaces an earlier one then lets the command line win: the file's T,A gives way to
// C.
TEST(SettingsFileTest, ItsLinesComeFirstAndTheCommandLineWins) {
  // The text mixes the forms a line may take: a comment, an empty line, a Windows line end, blanks
  // around the line and around the equals sign, and a bare name for an option without a value.
  const SettingsText settings{"taviro.conf",
                              "# le bureau\n"
                              "\n"
                              "printer = pdf:|lp -d bureau\r\n"
                              "  scale = T:vitesse=0..6000  \n"
                              "tables=T,A\n"
                              "sample\n"
                              "separator = ;\n"};
  const Arguments run = Parsed({"--run", "--tables=C", "d"}, &settings);
  // The carriage return is gone from the end, while the blanks inside the value are kept.
  EXPECT_EQ(run.printer_text, "pdf:|lp -d bureau");
  EXPECT_TRUE(run.printer.command);
  EXPECT_EQ(run.session.scales[1]->upper, 6000);
  EXPECT_EQ(Tables(run.session.automatic), "C");
  EXPECT_TRUE(run.session.selection.sample_switch);
  // A settings line that does not go with what the command line asks is left out: the
  // separator without a CSV export, the printer and the choices during an export.
  const Arguments exported = Parsed({"--export=a.xlsx", "d"}, &settings);
  // On the command line, --tables with --export is an error. The same choice in the settings is
  // dropped without a message, so one file can serve each kind of run.
  EXPECT_EQ(exported.printer_text, "");
  EXPECT_FALSE(exported.session.scales[1].has_value());
  // The sample goes with an export, so this line of the settings is kept.
  EXPECT_TRUE(exported.export_request->sample.has_value());
  EXPECT_EQ(Parsed({"--export=a.csv", "d"}, &settings).export_request->separator, ';');
  // A student is looked for on the disks of the command line: with none, the settings'
  // student is left for the screen.
  const SettingsText student{"taviro.conf", "student = Petit Anaïs\n"};
  EXPECT_EQ(Parsed({"d"}, &student).session.student, "Petit Anaïs");
  EXPECT_EQ(Parsed({}, &student).session.student, "");
  // The command line's printer replaces the settings'.
  EXPECT_EQ(Parsed({"-p", "x.txt", "d"}, &settings).printer_text, "x.txt");
}

TEST(SettingsFileTest, ABadLineNamesTheFileAndTheLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"# rien\ncouleur = bleu\n", "« r.conf », ligne 2 : « couleur » : option inconnue"},
      {"tables = X\n",
       "« r.conf », ligne 1 : « --tables » : série inconnue « X » (T, A, B, C, "
       "D, E, F ou all)"},
      {"\n\n= T\n", "« r.conf », ligne 3 : il manque le nom de l'option"},
      {"cards = oui\n", "« r.conf », ligne 1 : « --cards » : l'option ne prend pas de valeur"},
      {"printer\n", "« r.conf », ligne 1 : « --printer » : il manque la valeur de l'option"},
      {"run\n", "« r.conf », ligne 1 : « run » : ne va que sur la ligne de commande"},
      {"export = a.xlsx\n",
       "« r.conf », ligne 1 : « export » : ne va que sur la ligne de "
       "commande"},
      {"config = autre.conf\n",
       "« r.conf », ligne 1 : « config » : ne va que sur la ligne de "
       "commande"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsText settings{"r.conf", c.text};
    // The command line is good by itself, so the error can only come from the settings.
    EXPECT_EQ(ErrorOf({"d"}, &settings), c.message);
  }
}

TEST(NameSearchTest, CaseAccentsAndBlanksDoNotMatter) {
  StudentData data;
  // Builds a name as two fields of 15 bytes, surname then first name, each filled with blanks. The
  // conversion to code page 850 comes before the padding: there "Émond" takes 5 bytes, against 6
  // in UTF-8, and the first name must start at byte 15.
  auto add = [&data](const std::string& surname, const std::string& first) {
    Student& s = data.students.emplace_back();
    std::string name = Cp(surname);
    name.resize(15, ' ');
    name += Cp(first);
    name.resize(30, ' ');
    s.name = name;
  };
  add("Petit", "Anaïs");
  add("Émond", "Cédric");
  add("Martin", "Paul");
  add("Martin", "Pauline");
  add("Petit", "Anaïs");   // a second file of the same name: the first is the one
  add("Emond", "Cedric");  // another name that reads the same
  struct Case {
    std::string typed;
    std::vector<std::size_t> named;
  };
  // The numbers are positions in data.students. Two files with exactly the same name count as one
  // student, so "Petit Anaïs" gives 0 without 4. Names that differ in their accents stay apart, so
  // "emond cedric" gives both 1 and 5. The whole name has to match: "Martin" alone finds nobody,
  // and "Martin Paul" does not find Pauline.
  const Case cases[] = {
      {"Petit Anaïs", {0}},     {"PETIT   anais", {0}}, {"  emond cedric ", {1, 5}},
      {"ÉMOND CÉDRIC", {1, 5}}, {"Martin Paul", {2}},   {"martin pauline", {3}},
      {"Martin", {}},           {"Petit Anna", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(SearchStudent(data, Cp(c.typed)).named, c.named);
  }
  // None: the nearest names, nearest first.
  const NameSearch near = SearchStudent(data, Cp("Martin Paulin"));
  ASSERT_FALSE(near.nearest.empty());
  // "Paulin" is one letter short of Pauline, number 3, and two letters longer than Paul, number 2.
  EXPECT_EQ(near.nearest[0], 3u);

  SessionSettings settings;
  settings.student = "petit anna";
  // FindNamedStudent returns a message on failure and nothing on success. An unexpected success
  // becomes an empty text here, which fails the check below.
  const auto unknown = FindNamedStudent(data, settings).value_or("");
  EXPECT_TRUE(unknown.starts_with(
      "« --student » : aucun élève « petit anna » (les plus proches : Petit Anaïs, "))
      << unknown;
  settings.student = "emond cedric";
  EXPECT_EQ(FindNamedStudent(data, settings),
            "« --student » : « emond cedric » désigne plusieurs élèves (Émond Cédric, Emond "
            "Cedric) : donnez le nom tel que la liste l'écrit");
  // Neither failed search may have touched the selection.
  EXPECT_FALSE(settings.selection.individual_switch);
  settings.student = "martin  PAULINE";
  EXPECT_EQ(FindNamedStudent(data, settings), std::nullopt);
  EXPECT_TRUE(settings.selection.individual_switch);
  // The selection takes the name as the student's record holds it, with its padding and accents,
  // and not the text that was typed.
  EXPECT_EQ(settings.selection.chosen_name, data.students[3].name);
}

}  // namespace
}  // namespace taviro
