// The settings file: where it is, and its text. $XDG_CONFIG_HOME/taviro/taviro.conf, or
// ~/.config/taviro/taviro.conf where XDG_CONFIG_HOME is not set (or not an absolute
// path, which the XDG rules say to ignore).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace taviro {

// The most a settings file may hold.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// The settings file's path; none when neither XDG_CONFIG_HOME nor HOME names a folder.
std::optional<std::string> DefaultSettingsPath();

struct SettingsRead {
  bool found = false;  // something is there
  std::string text;    // its bytes, when it could be read
  // Why it cannot be read (not a regular file, unreadable, too large), in French.
  std::optional<std::string> failure;
};

// Reads the file, a regular file opened without blocking. Nothing there is no failure.
SettingsRead ReadSettingsFile(const std::string& path);

}  // namespace taviro
