#include "shell/command_line.hpp"

#include <getopt.h>

#include <optional>

#include "loading/disk_pass.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/replacement_file.hpp"
#include "platform/system/build_settings.hpp"

namespace taviro {

namespace {

// The long options without a letter of their own.
constexpr int kExportOption = 256;
constexpr int kSeparatorOption = 257;
constexpr int kNoBomOption = 258;

constexpr option kOptions[] = {
    {"printer", required_argument, nullptr, 'p'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"export", required_argument, nullptr, kExportOption},
    {"separator", required_argument, nullptr, kSeparatorOption},
    {"no-bom", no_argument, nullptr, kNoBomOption},
    {nullptr, 0, nullptr, 0},
};

UsageError Refused(const std::string& argument, const std::string& reason) {
  return {"« " + argument + " » : " + reason};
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

}  // namespace

std::variant<Arguments, UsageError> ParseArguments(int argc, char* const argv[]) {
  Arguments arguments;
  std::optional<std::string> export_file;
  std::optional<std::string> separator;
  bool no_bom = false;
  arguments.printer.target = build::kPrinterPath;
  // getopt_long keeps its place in globals: start afresh, and say nothing of our own.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, ":p:hV", kOptions, nullptr);
    if (c == -1) break;
    if ((c == 'p' || c == kExportOption || c == kSeparatorOption) && *optarg == '\0') {
      return Refused(GivenOption(argc, argv, c), "la valeur de l'option est vide");
    }
    switch (c) {
      case 'p': {
        auto destination = ParseDestinationText(optarg);
        if (auto* reason = std::get_if<std::string>(&destination)) {
          return Refused(optarg, "destination inutilisable : " + *reason);
        }
        arguments.printer = std::get<Destination>(std::move(destination));
        arguments.printer_text = optarg;
        break;
      }
      case 'h':
        arguments.action = CommandLine::Action::kHelp;
        break;
      case 'V':
        arguments.action = CommandLine::Action::kVersion;
        break;
      case kExportOption:
        export_file = optarg;
        break;
      case kSeparatorOption:
        separator = optarg;
        break;
      case kNoBomOption:
        no_bom = true;
        break;
      case ':':
        return Refused(RefusedOption(argc, argv), "il manque la valeur de l'option");
      default: {
        const std::string option = RefusedOption(argc, argv);
        // A known long option given a value it does not take (--help=x).
        if (optopt != 0 && IsLong(option)) {
          return Refused(option, "l'option ne prend pas de valeur");
        }
        return Refused(option, "option inconnue");
      }
    }
  }
  if (arguments.action != CommandLine::Action::kRun) return arguments;
  if (export_file) {
    const auto format = ExportFormatOf(*export_file);
    if (!format) {
      return Refused(*export_file, "le nom du fichier doit finir par .xlsx ou .csv");
    }
    arguments.action = CommandLine::Action::kExport;
    arguments.export_request = ExportRequest{*export_file, *format};
  }
  if (separator) {
    if (!export_file) return Refused("--separator", "ne va qu'avec --export");
    if (arguments.export_request->format != ExportFormat::kCsv) {
      return Refused("--separator", "ne sert qu'à l'export en .csv");
    }
    if (separator->size() != 1 || !IsCsvSeparator((*separator)[0])) {
      return Refused(*separator, "séparateur inconnu (virgule, point-virgule ou tabulation)");
    }
    arguments.export_request->separator = (*separator)[0];
  }
  if (no_bom) {
    if (!export_file) return Refused("--no-bom", "ne va qu'avec --export");
    if (arguments.export_request->format != ExportFormat::kCsv) {
      return Refused("--no-bom", "ne sert qu'à l'export en .csv");
    }
    arguments.export_request->byte_order_mark = false;
  }
  for (int i = optind; i < argc; ++i) arguments.disks.emplace_back(argv[i]);
  if (export_file && arguments.disks.empty()) {
    return Refused("--export", "il faut au moins un DISQUE à lire");
  }
  return arguments;
}

std::variant<CommandLine, UsageError> CheckArguments(const Arguments& arguments) {
  CommandLine line;
  line.action = arguments.action;
  line.printer = arguments.printer;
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
  auto arguments = ParseArguments(argc, argv);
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
Affiche et imprime les résultats des élèves du cours de lecture KOVA.

Options :
  -p, --printer=DEST  où vont les pages imprimées (par défaut : le fichier LPT1
                      du dossier courant, au format )" +
         std::string(DefaultPageFormat().word) + R"()
      --export=FICHIER
                      lit les DISQUEs sans ouvrir l'écran et écrit les
                      résultats de tous les élèves dans FICHIER : un classeur
                      .xlsx, ou des fichiers .csv à côté de lui (classe.csv
                      donne classe-eleves.csv, classe-T.csv ...
                      classe-moyennes.csv)
      --separator=CAR le séparateur des fichiers .csv : ',' (par défaut, avec
                      le point décimal), ';' ou une tabulation (virgule
                      décimale)
      --no-bom        les fichiers .csv sans la marque d'ordre des octets
                      UTF-8 (BOM) qui les ouvre par défaut
  -h, --help          affiche cette aide et quitte
  -V, --version       affiche la version et quitte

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
--printer=text:pages.txt.

Exemples :
  taviro classe-a.img classe-b.img --printer=pdf:classe.pdf
  taviro /media/disquette --printer='pdf:|lp -d bureau'
  taviro --export=classe.xlsx a.img b.img
  taviro --export=classe.csv --separator=';' a.img b.img
)";
}

std::string VersionText() {
  return std::string("taviro ") + build::kVersion + " (construction " + build::kBuildVersion +
         ")\n";
}

}  // namespace taviro
