#include "report/destination.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace taviro {

namespace {

constexpr std::array<std::pair<std::string_view, PageFormat>, 3> kFormats{{
    {"raw", PageFormat::kRaw},
    {"text", PageFormat::kText},
    {"pdf", PageFormat::kPdf},
}};

// Why a file cannot take the pages, or nothing.
std::variant<Destination, std::string> CheckFile(Destination destination) {
  const std::string& path = destination.target;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return std::string("est un dossier");
    return destination;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return std::string("le dossier n'existe pas");
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    return std::string("le dossier n'accepte pas de nouveau fichier");
  }
  return destination;
}

}  // namespace

std::variant<Destination, std::string> ParseDestination(std::string_view text) {
  Destination destination;
  // A FORMAT: prefix is one of the known words; a target with another colon stays whole.
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view word = text.substr(0, colon);
    bool known = false;
    for (const auto& [name, format] : kFormats) {
      if (word == name) {
        destination.format = format;
        known = true;
      }
    }
    const bool looks_like_format =
        !word.empty() && word.find_first_of("/|.") == std::string_view::npos;
    if (!known && looks_like_format) {
      return "format inconnu « " + std::string(word) + " » (raw, text ou pdf)";
    }
    if (known) text.remove_prefix(colon + 1);
  }
  if (text.starts_with('|')) {
    destination.command = true;
    text.remove_prefix(1);
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
      return std::string("commande vide");
    }
  } else if (text.empty()) {
    return std::string("fichier vide");
  }
  destination.target = std::string(text);
  if (destination.command) return destination;
  return CheckFile(std::move(destination));
}

}  // namespace taviro
