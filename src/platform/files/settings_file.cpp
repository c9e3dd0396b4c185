/*
 * Picks the settings path from the environment and turns what lies there into one of three
 * outcomes: nothing found, found with its text, or found with a French reason why it was not read.
 */
#include "platform/files/settings_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/record_file.hpp"
#include "platform/system/system_error_text.hpp"

namespace taviro {

namespace {

// An empty variable counts as unset, so an empty HOME gives no path rather than one starting at
// /.config.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> DefaultSettingsPath() {
  if (const auto config = Variable("XDG_CONFIG_HOME"); config && config->starts_with('/')) {
    return *config + "/taviro/taviro.conf";
  }
  if (const auto home = Variable("HOME")) return *home + "/.config/taviro/taviro.conf";
  return std::nullopt;
}

SettingsRead ReadSettingsFile(const std::string& path) {
  SettingsRead read;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // Nothing there, or a folder on the way that is none: no settings.
    if (errno == ENOENT || errno == ENOTDIR) return read;
    read.found = true;
    read.failure = SystemErrorText(errno);
    return read;
  }
  read.found = true;
  if (!S_ISREG(status.st_mode)) {
    read.failure = "n'est pas un fichier ordinaire";
    return read;
  }
  // One byte past the limit is asked for: 65537 bytes back mean the file is too large, while one
  // of exactly 65536 is accepted.
  const auto bytes = ReadFileStart(path, kSettingsFileLimit + 1);
  if (!bytes) {
    read.failure = "ne peut pas être lu";
  } else if (bytes->size() > kSettingsFileLimit) {
    read.failure = "est trop grand (plus de 64 Kio)";
  } else {
    read.text.assign(bytes->begin(), bytes->end());
  }
  return read;
}

}  // namespace taviro
