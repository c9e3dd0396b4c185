// Where the settings file is, and what reading it gives.
#include "platform/files/settings_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace taviro {
namespace {

using testing::ScopedEnv;

// Expected paths are built from a base folder: XDG_CONFIG_HOME gets "/taviro/taviro.conf"
// directly, while HOME gets "/.config" in between. With neither usable the answer is nullopt, not
// a relative path.
TEST(SettingsFileReadTest, ItsPlaceFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"/etc/xdg-user", "/home/a", "/etc/xdg-user/taviro/taviro.conf"},
      // A relative XDG_CONFIG_HOME is ignored, as the rules say; an empty one too.
      {"config", "/home/a", "/home/a/.config/taviro/taviro.conf"},
      {"", "/home/a", "/home/a/.config/taviro/taviro.conf"},
      {nullptr, "/home/a", "/home/a/.config/taviro/taviro.conf"},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    // Both guards live for one pass of the loop, so each case sets both variables itself and takes
    // nothing from the case before.
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultSettingsPath(), c.path) << (c.xdg ? c.xdg : "(none)");
  }
}

TEST(SettingsFileReadTest, NothingThereIsNoFailureWhatCannotBeReadIs) {
  testing::TempDir dir;
  // A missing file and a missing parent folder both give found as false, so a caller can go on
  // without settings; failure is kept for a path that exists but cannot be used.
  EXPECT_FALSE(ReadSettingsFile(dir.File("absent.conf")).found);
  EXPECT_FALSE(ReadSettingsFile(dir.File("absent/taviro.conf")).found);
  dir.Write("taviro.conf", "cards\n");
  const SettingsRead read = ReadSettingsFile(dir.File("taviro.conf"));
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.text, "cards\n");
  EXPECT_FALSE(read.failure);

  std::filesystem::create_directory(dir.File("dossier.conf"));
  EXPECT_EQ(ReadSettingsFile(dir.File("dossier.conf")).failure, "n'est pas un fichier ordinaire");
  // One byte past kSettingsFileLimit is the smallest size that must be refused.
  dir.Write("grand.conf", std::string(kSettingsFileLimit + 1, '#'));
  EXPECT_EQ(ReadSettingsFile(dir.File("grand.conf")).failure, "est trop grand (plus de 64 Kio)");
}

}  // namespace
}  // namespace taviro
