#include "shell/command_line.hpp"

#include <getopt.h>

#include <optional>

#include "build_settings.hpp"
#include "data/disk_pass.hpp"

namespace taviro {

namespace {

// The long options without a letter of their own.
constexpr int kExportOption = 256;
constexpr int kSeparatorOption = 257;

UsageError Refused(const std::string& argument, const std::string& reason) {
  return {"« " + argument + " » : " + reason};
}

// The option getopt_long has just refused: a long one as it was written (without its
// value), a short one as its letter.
std::string RefusedOption(int argc, char* const argv[]) {
  const std::string last = optind > 0 && optind <= argc ? argv[optind - 1] : "";
  if (last.starts_with("--")) return last.substr(0, last.find('='));
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return last;
}

}  // namespace

std::variant<CommandLine, UsageError> ParseCommandLine(int argc, char* const argv[]) {
  static const option kOptions[] = {
      {"printer", required_argument, nullptr, 'p'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"export", required_argument, nullptr, kExportOption},
      {"separator", required_argument, nullptr, kSeparatorOption},
      {nullptr, 0, nullptr, 0},
  };
  CommandLine line;
  std::optional<std::string> export_file;
  std::optional<std::string> separator;
  line.printer.target = build::kPrinterPath;
  // getopt_long keeps its place in globals: start afresh, and say nothing of our own.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, ":p:hV", kOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'p': {
        auto destination = ParseDestination(optarg);
        if (auto* reason = std::get_if<std::string>(&destination)) {
          return Refused(optarg, "destination inutilisable : " + *reason);
        }
        line.printer = std::get<Destination>(std::move(destination));
        break;
      }
      case 'h':
        line.action = CommandLine::Action::kHelp;
        break;
      case 'V':
        line.action = CommandLine::Action::kVersion;
        break;
      case kExportOption:
        export_file = optarg;
        break;
      case kSeparatorOption:
        separator = optarg;
        break;
      case ':':
        return Refused(RefusedOption(argc, argv), "il manque la valeur de l'option");
      default:
        return Refused(RefusedOption(argc, argv), "option inconnue");
    }
  }
  if (line.action != CommandLine::Action::kRun) return line;
  if (export_file) {
    const auto format = ExportFormatOf(*export_file);
    if (!format) {
      return Refused(*export_file, "le nom du fichier doit finir par .xlsx ou .csv");
    }
    line.action = CommandLine::Action::kExport;
    line.export_request.file = *export_file;
    line.export_request.format = *format;
  }
  if (separator) {
    if (!export_file) return Refused("--separator", "ne va qu'avec --export");
    if (line.export_request.format != ExportFormat::kCsv) {
      return Refused("--separator", "ne sert qu'à l'export en .csv");
    }
    if (separator->size() != 1 || !IsCsvSeparator((*separator)[0])) {
      return Refused(*separator, "séparateur inconnu (virgule, point-virgule ou tabulation)");
    }
    line.export_request.separator = (*separator)[0];
  }
  // mtools' programs are looked up once, for every image.
  const std::optional<Mtools> mtools = optind < argc ? FindMtools() : std::nullopt;
  for (int i = optind; i < argc; ++i) {
    auto disk = CourseDiskOfArgument(argv[i], mtools);
    if (auto* reason = std::get_if<std::string>(&disk)) return Refused(argv[i], *reason);
    line.disks.push_back(std::get<std::unique_ptr<Disk>>(std::move(disk)));
  }
  if (export_file && line.disks.empty()) {
    return Refused("--export", "il faut au moins un DISQUE à lire");
  }
  return line;
}

std::string HelpText() {
  return R"(Usage : taviro [OPTION]... [DISQUE]...
Affiche et imprime les résultats des élèves du cours de lecture KOVA.

Options :
  -p, --printer=DEST  où vont les pages imprimées (par défaut : le fichier LPT1
                      du dossier courant, au format raw)
      --export=FICHIER
                      lit les DISQUEs sans ouvrir l'écran et écrit les résultats
                      de tous les élèves dans FICHIER : un classeur .xlsx, ou des
                      fichiers .csv à côté de lui (classe.csv donne
                      classe-eleves.csv, classe-T.csv ... classe-moyennes.csv)
      --separator=CAR le séparateur des fichiers .csv : ',' (par défaut, avec le
                      point décimal), ';' ou une tabulation (virgule décimale)
  -h, --help          affiche cette aide et quitte
  -V, --version       affiche la version et quitte

DISQUE est un dossier (copie d'une disquette, disquette ou clé USB montée), une
image de disquette FAT12 ou FAT16, ou un périphérique qui porte un tel système de
fichiers (lu avec mtools, jamais modifié). Les disques sont lus dans l'ordre, sans
question. Sans DISQUE, le dossier courant est le disque, et TAVIRO demande chaque
disquette.

DEST est [FORMAT:]CIBLE. CIBLE est un fichier, ou |COMMANDE : une commande lancée
par /bin/sh -c, une fois par impression. FORMAT est :
  raw   les octets de l'imprimante, tels quels (par défaut) ;
  text  les pages en texte UTF-8, un saut de page à chaque éjection ;
  pdf   un document A4, deux pages d'écran par feuille.
Par exemple : --printer=pdf:pages.pdf, --printer='pdf:|lp -d bureau',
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
