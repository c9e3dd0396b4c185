#include "shell/command_line.hpp"

#include <getopt.h>

#include <optional>
#include <set>
#include <string_view>

#include "codepage/letter_case.hpp"
#include "codepage/message_words.hpp"
#include "loading/disk_pass.hpp"
#include "models/criteria.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/replacement_file.hpp"
#include "platform/files/settings_file.hpp"
#include "platform/system/build_settings.hpp"

namespace taviro {

namespace {

// The long options without a letter of their own.
enum : int {
  kExportOption = 256,
  kSeparatorOption,
  kNoBomOption,
  kRunOption,
  kTablesOption,
  kCardsOption,
  kChartsOption,
  kStudentsOption,
  kStudentOption,
  kSampleOption,
  kSexOption,
  kBornOption,
  kCspOption,
  kLevelOption,
  kFilterOption,
  kScaleOption,
  kConfigOption,
  kNoConfigOption,
};

constexpr option kOptions[] = {
    {"printer", required_argument, nullptr, 'p'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"export", required_argument, nullptr, kExportOption},
    {"separator", required_argument, nullptr, kSeparatorOption},
    {"no-bom", no_argument, nullptr, kNoBomOption},
    {"run", no_argument, nullptr, kRunOption},
    {"tables", required_argument, nullptr, kTablesOption},
    {"cards", no_argument, nullptr, kCardsOption},
    {"charts", required_argument, nullptr, kChartsOption},
    {"students", required_argument, nullptr, kStudentsOption},
    {"student", required_argument, nullptr, kStudentOption},
    {"sample", no_argument, nullptr, kSampleOption},
    {"sex", required_argument, nullptr, kSexOption},
    {"born", required_argument, nullptr, kBornOption},
    {"csp", required_argument, nullptr, kCspOption},
    {"level", required_argument, nullptr, kLevelOption},
    {"filter", required_argument, nullptr, kFilterOption},
    {"scale", required_argument, nullptr, kScaleOption},
    {"config", required_argument, nullptr, kConfigOption},
    {"no-config", no_argument, nullptr, kNoConfigOption},
    {nullptr, 0, nullptr, 0},
};

// The options that choose what the program does, or which settings it reads: the
// command line's alone.
constexpr int kCommandLineOnly[] = {'h',        'V',           kExportOption,
                                    kRunOption, kConfigOption, kNoConfigOption};
// The automatic run's choices; the export takes none of them.
constexpr int kChoiceOptions[] = {kTablesOption, kCardsOption, kChartsOption, kStudentsOption};
// The options of the sample that change nothing in a workbook: an export checks them, but a
// settings file's lines of them are left out of it.
constexpr int kScreenOnlySample[] = {kStudentOption, kScaleOption};
// The criteria and the filter, which narrow the sample that --sample switches on.
constexpr int kSampleNarrowing[] = {kSexOption, kBornOption, kCspOption, kLevelOption,
                                    kFilterOption};

template <std::size_t N>
bool Among(const int (&codes)[N], int code) {
  for (const int c : codes) {
    if (c == code) return true;
  }
  return false;
}

const option* OptionOfCode(int code) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && o.val == code) return &o;
  }
  return nullptr;
}

const option* OptionOfName(std::string_view name) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && name == o.name) return &o;
  }
  return nullptr;
}

std::string NameOf(int code) {
  return std::string("--") + OptionOfCode(code)->name;
}

UsageError Refused(const std::string& argument, const std::string& reason) {
  return {Quoted(argument) + " : " + reason};
}

bool IsLong(const std::string& element) {
  return element.starts_with("--");
}

// A long option as it was written, without its value.
std::string LongName(const std::string& element) {
  return element.substr(0, element.find('='));
}

// The option getopt_long has just refused. A long option has ended its element, which
// is the last one read; a short one may stand inside a cluster (-hq), whose element is
// still being read or was the last one, so it is named by its letter.
std::string RefusedOption(int argc, char* const argv[]) {
  const std::string last = optind > 0 && optind <= argc ? argv[optind - 1] : "";
  const bool long_one = optopt == 0 || optopt >= kExportOption ||
                        ((optopt == 'h' || optopt == 'V' || optopt == 'p') && IsLong(last));
  if (long_one) return LongName(last);
  return std::string("-") + static_cast<char>(optopt);
}

// The option whose value getopt_long has just given, as it was written: the element
// before the value when the value stood apart, else the element that holds both.
std::string GivenOption(int argc, char* const argv[], int letter) {
  const bool apart = optind >= 2 && optind <= argc && optarg == argv[optind - 1];
  const std::string element = apart ? argv[optind - 2] : optind >= 1 ? argv[optind - 1] : "";
  if (IsLong(element)) return LongName(element);
  return std::string("-") + static_cast<char>(letter);
}

enum class Origin { kSettings, kCommandLine };

// What the options say so far, a later value replacing an earlier one.
struct Reading {
  bool help = false;
  bool version = false;
  bool run = false;
  std::optional<Destination> printer;
  std::string printer_text;
  std::optional<std::string> export_file;
  std::optional<std::string> separator;
  bool no_bom = false;
  SessionSettings session;
  std::optional<std::string> config;
  bool no_config = false;
  std::set<int> on_command_line;  // the options the command line gave
  std::vector<std::string> disks;

  bool Given(int code) const { return on_command_line.contains(code); }
};

// Reads one option's value into the reading; the French reason it cannot.
std::optional<std::string> ReadValue(int code, const char* value, Reading& reading) {
  SessionSettings& session = reading.session;
  switch (code) {
    case 'p': {
      auto destination = ParseDestinationText(value);
      if (auto* reason = std::get_if<std::string>(&destination)) {
        return "destination inutilisable : " + *reason;
      }
      reading.printer = std::get<Destination>(std::move(destination));
      reading.printer_text = value;
      return std::nullopt;
    }
    case 'h':
      reading.help = true;
      return std::nullopt;
    case 'V':
      reading.version = true;
      return std::nullopt;
    case kExportOption:
      reading.export_file = value;
      return std::nullopt;
    case kSeparatorOption:
      reading.separator = value;
      return std::nullopt;
    case kNoBomOption:
      reading.no_bom = true;
      return std::nullopt;
    case kRunOption:
      reading.run = true;
      return std::nullopt;
    case kConfigOption:
      reading.config = value;
      reading.no_config = false;
      return std::nullopt;
    case kNoConfigOption:
      reading.config.reset();
      reading.no_config = true;
      return std::nullopt;
    default:
      break;
  }
  session.given = true;
  switch (code) {
    case kTablesOption:
      return ReadTables(value, session.automatic);
    case kCardsOption:
      ReadCards(session.automatic);
      return std::nullopt;
    case kChartsOption:
      return ReadCharts(value, session.automatic);
    case kStudentsOption:
      return ReadStudents(value, session.automatic);
    case kStudentOption:
      session.student = value;
      return std::nullopt;
    case kSampleOption:
      session.selection.sample_switch = true;
      return std::nullopt;
    case kSexOption:
      return ReadSex(value, session.selection);
    case kBornOption:
      return ReadRange(value, &Selection::year, session.selection);
    case kCspOption:
      return ReadRange(value, &Selection::csp, session.selection);
    case kLevelOption:
      return ReadRange(value, &Selection::level, session.selection);
    case kFilterOption:
      return ReadFilter(value, session.selection);
    case kScaleOption:
      return ReadScale(value, session);
    default:
      return std::nullopt;
  }
}

// Reads the options of argv into the reading, and from the command line its DISKs.
std::optional<UsageError> ReadOptions(int argc, char* const argv[], Reading& reading,
                                      Origin origin) {
  // getopt_long keeps its place in globals: start afresh, and say nothing of our own.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, ":p:hV", kOptions, nullptr);
    if (c == -1) break;
    if (c == ':') return Refused(RefusedOption(argc, argv), "il manque la valeur de l'option");
    if (c == '?') {
      const std::string option = RefusedOption(argc, argv);
      // A known long option given a value it does not take (--help=x).
      if (optopt != 0 && IsLong(option)) {
        return Refused(option, "l'option ne prend pas de valeur");
      }
      return Refused(option, "option inconnue");
    }
    if (optarg != nullptr && *optarg == '\0') {
      return Refused(GivenOption(argc, argv, c), "la valeur de l'option est vide");
    }
    if (auto reason = ReadValue(c, optarg, reading)) {
      // A destination is named by its value, as the file it would be.
      return Refused(c == 'p' ? std::string(optarg) : GivenOption(argc, argv, c), *reason);
    }
    if (origin == Origin::kCommandLine) reading.on_command_line.insert(c);
  }
  if (origin == Origin::kCommandLine) {
    reading.disks.clear();
    for (int i = optind; i < argc; ++i) reading.disks.emplace_back(argv[i]);
  }
  return std::nullopt;
}

bool ExportsCsv(const Reading& command) {
  if (!command.export_file) return false;
  const auto format = ExportFormatOf(*command.export_file);
  return format && *format == ExportFormat::kCsv;
}

// Whether a settings line's option goes with what the command line asks: the others are
// left out (the settings file's printer does not stop an export, nor its student a start
// with no disk named).
bool GoesWith(int code, const Reading& command) {
  const bool exporting = command.export_file.has_value();
  if (code == kSeparatorOption || code == kNoBomOption) return ExportsCsv(command);
  // The student is looked for on the disks: without one (the disk at a prompt), the
  // settings' student waits for the criteria screen.
  if (code == kStudentOption && command.disks.empty()) return false;
  return !exporting ||
         (code != 'p' && !Among(kChoiceOptions, code) && !Among(kScreenOnlySample, code));
}

// A settings line's words, without the blanks and tabs around them.
std::string TrimmedLine(std::string_view text) {
  return std::string(Trimmed(text, " \t"));
}

// One line of the settings file into the reading.
std::optional<std::string> ReadSettingsLine(std::string_view line, Reading& reading,
                                            const Reading& command) {
  const std::string text = TrimmedLine(line);
  if (text.empty() || text.starts_with('#')) return std::nullopt;
  if (text.find('\0') != std::string::npos) return "contient un octet nul";
  const std::size_t equals = text.find('=');
  const std::string name = TrimmedLine(std::string_view(text).substr(0, equals));
  if (name.empty()) return "il manque le nom de l'option";
  const option* found = OptionOfName(name);
  if (found == nullptr) return Refused(name, "option inconnue").message;
  if (Among(kCommandLineOnly, found->val)) {
    return Refused(name, "ne va que sur la ligne de commande").message;
  }
  if (!GoesWith(found->val, command)) return std::nullopt;
  std::string element = "--" + name;
  if (equals != std::string::npos)
    element += "=" + TrimmedLine(std::string_view(text).substr(equals + 1));
  std::string program = "taviro";
  char* argv[] = {program.data(), element.data(), nullptr};
  if (auto error = ReadOptions(2, argv, reading, Origin::kSettings)) return error->message;
  return std::nullopt;
}

std::optional<UsageError> ReadSettings(const SettingsText& settings, Reading& reading,
                                       const Reading& command) {
  std::string_view text = settings.text;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto reason = ReadSettingsLine(line, reading, command)) {
      return UsageError{Quoted(settings.file) + ", ligne " + std::to_string(number) + " : " +
                        *reason};
    }
  }
  return std::nullopt;
}

// The checks of the options together, once all are read.
std::variant<Arguments, UsageError> Finish(const Reading& reading) {
  Arguments arguments;
  arguments.printer.target = build::kPrinterPath;
  if (reading.printer) {
    arguments.printer = *reading.printer;
    arguments.printer_text = reading.printer_text;
  }
  if (reading.help || reading.version) {
    arguments.action = reading.help ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
    return arguments;
  }
  const bool exporting = reading.export_file.has_value();
  const bool running = reading.run;
  if (running && exporting) return Refused("--run", "ne va pas avec --export");
  if (exporting) {
    for (const int code : kChoiceOptions) {
      if (reading.Given(code)) return Refused(NameOf(code), "ne va pas avec --export");
    }
  }
  if (exporting) {
    const auto format = ExportFormatOf(*reading.export_file);
    if (!format) {
      return Refused(*reading.export_file, "le nom du fichier doit finir par .xlsx ou .csv");
    }
    arguments.action = CommandLine::Action::kExport;
    arguments.export_request = ExportRequest{*reading.export_file, *format};
  }
  if (reading.separator) {
    if (!exporting) return Refused("--separator", "ne va qu'avec --export");
    if (arguments.export_request->format != ExportFormat::kCsv) {
      return Refused("--separator", "ne sert qu'à l'export en .csv");
    }
    if (reading.separator->size() != 1 || !IsCsvSeparator((*reading.separator)[0])) {
      return Refused(*reading.separator,
                     "séparateur inconnu (virgule, point-virgule ou tabulation)");
    }
    arguments.export_request->separator = (*reading.separator)[0];
  }
  if (reading.no_bom) {
    if (!exporting) return Refused("--no-bom", "ne va qu'avec --export");
    if (arguments.export_request->format != ExportFormat::kCsv) {
      return Refused("--no-bom", "ne sert qu'à l'export en .csv");
    }
    arguments.export_request->byte_order_mark = false;
  }
  const SessionSettings& session = reading.session;
  const bool sample = session.selection.sample_switch;
  // Without a sample, the criteria of a run or an export would narrow nothing; the
  // program on the screen takes them as the criteria screen does.
  if ((running || exporting) && !sample) {
    for (const int code : kSampleNarrowing) {
      if (reading.Given(code)) return Refused(NameOf(code), "ne va qu'avec --sample");
    }
    if (running && reading.Given(kStudentsOption) && session.automatic.sample_students) {
      return Refused("--students=sample", "ne va qu'avec --sample");
    }
  }
  arguments.disks = reading.disks;
  if (exporting && arguments.disks.empty()) {
    return Refused("--export", "il faut au moins un DISQUE à lire");
  }
  if (running) {
    if (arguments.disks.empty()) return Refused("--run", "il faut au moins un DISQUE à lire");
    arguments.action = CommandLine::Action::kAutomaticRun;
  }
  if (!session.student.empty() && arguments.disks.empty()) {
    return Refused("--student", "il faut un DISQUE où chercher l'élève");
  }
  arguments.session = session;
  if (exporting && sample) arguments.export_request->sample = session.selection;
  return arguments;
}

// The arguments, from the command line already read alone (what it asks decides which
// settings lines count) and the settings file's lines under it.
std::variant<Arguments, UsageError> ArgumentsOf(const Reading& command, int argc,
                                                char* const argv[], const SettingsText* settings) {
  if (settings == nullptr || command.help || command.version) return Finish(command);
  Reading reading;
  if (auto error = ReadSettings(*settings, reading, command)) return *error;
  ReadOptions(argc, argv, reading, Origin::kCommandLine);
  return Finish(reading);
}

}  // namespace

std::variant<Arguments, UsageError> ParseArguments(int argc, char* const argv[],
                                                   const SettingsText* settings) {
  Reading command;
  if (auto error = ReadOptions(argc, argv, command, Origin::kCommandLine)) return *error;
  return ArgumentsOf(command, argc, argv, settings);
}

std::variant<CommandLine, UsageError> CheckArguments(const Arguments& arguments) {
  CommandLine line;
  line.action = arguments.action;
  line.printer = arguments.printer;
  line.session = arguments.session;
  // The default printer, LPT1, is the program's own: it is opened as it always was.
  if (!arguments.printer_text.empty()) {
    if (auto reason = DestinationRefusal(arguments.printer)) {
      return Refused(arguments.printer_text, "destination inutilisable : " + *reason);
    }
  }
  if (arguments.export_request) {
    line.export_request = *arguments.export_request;
    // A file there already must be one the export may replace; a missing folder or a
    // full disk is found while writing, as any failure to write.
    for (const std::string& target : ExportTargets(line.export_request)) {
      if (ExamineTarget(target).kind == TargetKind::kMissing) continue;
      if (auto reason = ReplacementRefusal(target)) return Refused(target, *reason);
    }
  }
  // mtools' programs are looked up once, for every image.
  const std::optional<Mtools> mtools = arguments.disks.empty() ? std::nullopt : FindMtools();
  for (const std::string& name : arguments.disks) {
    auto disk = CourseDiskOfArgument(name, mtools);
    if (auto* reason = std::get_if<std::string>(&disk)) return Refused(name, *reason);
    line.disks.push_back(std::get<std::unique_ptr<Disk>>(std::move(disk)));
  }
  return line;
}

std::variant<CommandLine, UsageError> ParseCommandLine(int argc, char* const argv[]) {
  // Which settings file: the one --config names, none with --no-config, else the user's.
  Reading command;
  if (auto error = ReadOptions(argc, argv, command, Origin::kCommandLine)) return *error;
  std::optional<SettingsText> settings;
  if (!command.no_config && !command.help && !command.version) {
    const std::optional<std::string> path = command.config ? command.config : DefaultSettingsPath();
    if (path) {
      const SettingsRead read = ReadSettingsFile(*path);
      if (read.failure) return Refused(*path, "fichier de réglages : " + *read.failure);
      if (!read.found && command.config) {
        return Refused(*path, "fichier de réglages : n'existe pas");
      }
      if (read.found) settings = SettingsText{*path, read.text};
    }
  }
  auto arguments = ArgumentsOf(command, argc, argv, settings ? &*settings : nullptr);
  if (auto* error = std::get_if<UsageError>(&arguments)) return std::move(*error);
  return CheckArguments(std::get<Arguments>(arguments));
}

std::vector<std::string> LongOptionNames() {
  std::vector<std::string> names;
  for (const option& o : kOptions) {
    if (o.name != nullptr) names.emplace_back(o.name);
  }
  return names;
}

std::string HelpText(const std::string& demo_folder) {
  const std::string demo =
      demo_folder.empty() ? "" : "Disques de démonstration : " + demo_folder + "\n";
  return R"(Usage : taviro [OPTION]... [DISQUE]...
        taviro --run [CHOIX]... [ÉCHANTILLON]... [--printer=DEST] DISQUE...
        taviro --export=FICHIER [ÉCHANTILLON]... DISQUE...
Affiche et imprime les résultats des élèves du cours de lecture KOVA.

Options :
  -p, --printer=DEST  où vont les pages imprimées (par défaut : le fichier LPT1
                      du dossier courant, au format )" +
         std::string(DefaultPageFormat().word) + R"()
      --run           lit les DISQUEs sans ouvrir l'écran et imprime ce
                      qu'imprime Automatique > Exécution avec les CHOIX et
                      l'ÉCHANTILLON donnés
      --export=FICHIER
                      lit les DISQUEs sans ouvrir l'écran et écrit les
                      résultats de tous les élèves dans FICHIER : un classeur
                      .xlsx, ou des fichiers .csv à côté de lui (classe.csv
                      donne classe-eleves.csv, classe-T.csv ...
                      classe-moyennes.csv), avec les moyennes de
                      l'ÉCHANTILLON s'il y en a un
      --separator=CAR le séparateur des fichiers .csv : ',' (par défaut, avec
                      le point décimal), ';' ou une tabulation (virgule
                      décimale)
      --no-bom        les fichiers .csv sans la marque d'ordre des octets
                      UTF-8 (BOM) qui les ouvre par défaut
      --config=FICHIER
                      lit ce fichier de réglages au lieu du fichier habituel
      --no-config     ne lit aucun fichier de réglages
  -h, --help          affiche cette aide et quitte
  -V, --version       affiche la version et quitte

CHOIX, ceux d'Automatique > Sélection (avec --run, ou déjà faits à l'écran) :
      --tables=LISTE  les tableaux des séries : des lettres parmi
                      )" +
         TableSeriesLetters() + R"(, séparées par des virgules, ou all
      --cards         les fiches des élèves
      --charts=LISTE  les histogrammes : des mesures nommées comme dans leur
                      menu, T:vitesse, T:eff.pond., A:score, C:erreurs ..., ou
                      leur numéro de 1 à )" +
         std::to_string(kMeasureCount) + R"(, séparées par des virgules, ou all
      --students=QUI  all : tous les élèves (par défaut) ; sample : ceux de
                      l'échantillon seulement

ÉCHANTILLON, l'individu, les critères et les échelles (avec --run, --export,
ou déjà choisis à l'écran) :
      --student=NOM   l'individu choisi, NOM comme les listes le montrent (nom
                      puis prénom ; casse, accents et blancs indifférents)
      --sample        choisit un échantillon, que restreignent :
      --sex=M|F       le sexe
      --born=ANNÉE[..ANNÉE]
                      l'année de naissance, en quatre chiffres ()" +
         CriterionBounds(&Selection::year) + R"()
      --csp=N[..N]    la CSP ()" +
         CriterionBounds(&Selection::csp) + R"()
      --level=N[..N]  le niveau scolaire ()" +
         CriterionBounds(&Selection::level) + R"()
      --filter=N      le filtre d'avancement : N tests T au moins ()" +
         FilterBounds() + R"()
      --scale=MESURE=BAS..HAUT
                      l'échelle de l'histogramme de MESURE, de 0 à )" +
         std::to_string(static_cast<long>(kHighestUpper)) + R"( ;
                      MESURE=auto : de 0 au plus haut de chaque histogramme,
                      arrondi à 1, 2 ou 5 fois une puissance de 10

DISQUE est un dossier (copie d'une disquette, disquette ou clé USB montée),
une image de disquette FAT12 ou FAT16, ou un périphérique qui porte un tel
système de fichiers (lu avec mtools, jamais modifié). Les disques sont lus
dans l'ordre, sans question. Sans DISQUE, le dossier courant est le disque, et
TAVIRO demande chaque disquette.
)" + demo +
         R"(
DEST est [FORMAT:]CIBLE. CIBLE est un fichier, ou |COMMANDE : une commande
lancée par /bin/sh -c, une fois par impression. FORMAT est :
)" + PageFormatHelp() +
         R"(Par exemple : --printer=pdf:pages.pdf, --printer='pdf:|lp -d bureau',
--printer=text:pages.txt. {nom} dans le nom du fichier donne un fichier par
élève (nom-prénom), et « echantillon » pour la description de l'échantillon ;
son dossier doit exister.

Le fichier de réglages, $XDG_CONFIG_HOME/taviro/taviro.conf (ou
~/.config/taviro/taviro.conf), est lu avant la ligne de commande : une option
longue par ligne, « nom = valeur » ou « nom » seul, # devant un commentaire.

Exemples :
  taviro classe-a.img classe-b.img --printer=pdf:classe.pdf
  taviro /media/disquette --printer='pdf:|lp -d bureau'
  taviro --export=classe.xlsx a.img b.img
  taviro --export=classe.csv --separator=';' a.img b.img
  taviro --run --tables=all --cards --charts=all --students=sample --sample
         --born=1975..1985 --printer='pdf:rapports/{nom}.pdf' a.img b.img
  taviro --export=groupe.xlsx --sample --sex=F a.img b.img
  taviro --sample --csp=3..5 --scale=T:vitesse=auto a.img
)";
}

std::string VersionText() {
  return std::string("taviro ") + build::kVersion + " (construction " + build::kBuildVersion +
         ")\n";
}

}  // namespace taviro
