#include "report/destination.hpp"

#include "codepage/letter_case.hpp"
#include "platform/files/output_target.hpp"
#include "platform/files/replacement_file.hpp"
#include "platform/processes/command_printer.hpp"
#include "platform/processes/file_printer.hpp"
#include "report/raw_printer.hpp"

namespace taviro {

namespace {

constexpr std::string_view kRoster = "FICGEST.DAT";

// What would be overwritten: a disk, a disk image, a course disk's folder or data file.
std::optional<std::string> CourseDataRefusal(const std::string& target, const TargetInfo& info) {
  if (IsDataFileName(target) || IsDataFileName(info.resolved)) {
    return "porte le nom d'un fichier du cours (FICGEST.DAT, ELEVnn.DAT), qui n'est jamais "
           "écrit";
  }
  switch (info.kind) {
    case TargetKind::kBlockDevice:
      return std::string("est un périphérique bloc (un disque), qui serait écrasé");
    case TargetKind::kRegular:
      if (StartsLikeFatDisk(info.resolved)) {
        return std::string("est une image de disque FAT12 ou FAT16, qui serait écrasée");
      }
      break;
    case TargetKind::kFolder:
      if (FolderHolds(info.resolved, std::string(kRoster))) {
        return std::string("est un dossier qui contient FICGEST.DAT (un disque du cours)");
      }
      return std::string("est un dossier");
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

bool IsDataFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (SameAsciiLetters(name, kRoster)) return true;
  // ELEV, two digits, .DAT
  return name.size() == 10 && SameAsciiLetters(name.substr(0, 4), "ELEV") && name[4] >= '0' &&
         name[4] <= '9' && name[5] >= '0' && name[5] <= '9' &&
         SameAsciiLetters(name.substr(6), ".DAT");
}

std::variant<Destination, std::string> ParseDestinationText(std::string_view text) {
  // The system would read the name, or the command, only up to that byte.
  if (text.find('\0') != std::string_view::npos) return std::string("contient un octet nul");
  Destination destination;
  // A FORMAT: prefix is one of the known words; a target with another colon stays whole.
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view word = text.substr(0, colon);
    const PageFormat* format = PageFormatOfWord(word);
    const bool looks_like_format =
        !word.empty() && word.find_first_of("/|.") == std::string_view::npos;
    if (!format && looks_like_format) {
      return "format inconnu « " + std::string(word) + " » (" + PageFormatWords() +
             ") ; un fichier dont le nom contient « : » s'écrit ./" + std::string(text);
    }
    if (format) {
      destination.format = format;
      text.remove_prefix(colon + 1);
    }
  }
  if (text.starts_with('|')) {
    destination.command = true;
    text.remove_prefix(1);
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
      return std::string("commande vide");
    }
  } else if (text.empty()) {
    return std::string("fichier vide");
  } else if (FolderOf(std::string(text)).find(kPartNameMark) != std::string::npos) {
    // The folders are the user's, made beforehand: one a student would be made by nobody.
    return std::string("{nom} va dans le nom du fichier, pas dans celui d'un dossier");
  }
  destination.target = std::string(text);
  return destination;
}

std::optional<std::string> DestinationRefusal(const Destination& destination) {
  if (destination.command) return std::nullopt;
  return DestinationRefusal(destination, ExamineTarget(destination.target));
}

std::optional<std::string> DestinationRefusal(const Destination& destination,
                                              const TargetInfo& info) {
  const std::string& path = destination.target;
  if (auto refused = CourseDataRefusal(path, info)) return refused;
  if (info.unusable) return info.unusable;
  // A file of whole documents (PDF) is written anew, whole, at the end of each report.
  if (destination.format->document_port != nullptr) return ReplacementRefusal(path);
  return std::nullopt;
}

std::optional<std::string> PrinterFileRefusal(const Destination& destination) {
  if (destination.command || destination.format->file_refusal == nullptr) return std::nullopt;
  return destination.format->file_refusal(destination.target);
}

std::variant<Destination, std::string> ParseDestination(std::string_view text) {
  auto parsed = ParseDestinationText(text);
  if (const auto* destination = std::get_if<Destination>(&parsed)) {
    if (auto refused = DestinationRefusal(*destination)) return *refused;
  }
  return parsed;
}

bool NamesEachPart(const Destination& destination) {
  return !destination.command &&
         BaseNameOf(destination.target).find(kPartNameMark) != std::string::npos;
}

DestinationPrinter MakeDestinationPrinter(const Destination& destination) {
  const PageFormat& format = *destination.format;
  DestinationPrinter printer;
  if (destination.command) {
    printer.device =
        std::make_unique<CommandPrinter>(destination.target, PrinterSignals::kWholeRun);
  } else if (format.encoding != nullptr) {
    printer.device = std::make_unique<FilePrinter>(destination.target, PrinterSignals::kWholeRun);
  }
  if (format.encoding != nullptr) {
    printer.port = std::make_unique<StreamPrinter>(*printer.device, format.encoding);
  } else {
    printer.port = format.document_port(destination.target, printer.device.get());
  }
  return printer;
}

}  // namespace taviro
