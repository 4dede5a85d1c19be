/*
 * Checks how the data and album folders are picked from a command-line flag and a map of
 * environment variables, without touching the real environment. One table runs both lookups on the
 * same inputs, so each row pins a step of the fallback order for the two folders together. A
 * second test covers the dead end, where the empty path must come with a logged error.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "device/StorageFolders.h"
#include "engine/Log.h"

using device::Environment;
using device::StorageFolders;

TEST(StorageFolders, DataAndAlbumFoldersFollowFlagThenOwnVariableThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> flag;
    std::map<std::string, std::string, std::less<>> env;
    std::string data, album;
  };
  // Every source is set here, so a case reaches a lower one only by erasing those above it: with
  // both HALVORN_ names gone, the XDG values decide.
  const std::map<std::string, std::string, std::less<>> all = {{"HALVORN_DATA", "/own/data"},
                                                               {"HALVORN_ALBUM", "/own/album"},
                                                               {"XDG_DATA_HOME", "/xdg/data"},
                                                               {"XDG_PICTURES_DIR", "/xdg/pics"},
                                                               {"HOME", "/home/u"}};
  // Works on a copy, so one case's erasures don't leak into the next.
  auto without = [&](std::initializer_list<const char*> names) {
    auto m = all;
    for (const char* n : names) m.erase(n);
    return m;
  };
  // The flag and the HALVORN_ variables are used as given, while the XDG and home folders get an
  // app subfolder: /xdg/data becomes /xdg/data/halvorn, and the album's is capitalised.
  const Case cases[] = {
      {"flag beats everything", "/flag", all, "/flag", "/flag"},
      {"empty flag counts as none", "", all, "/own/data", "/own/album"},
      {"own variable", std::nullopt, all, "/own/data", "/own/album"},
      {"XDG folder", std::nullopt, without({"HALVORN_DATA", "HALVORN_ALBUM"}), "/xdg/data/halvorn",
       "/xdg/pics/Halvorn"},
      {"home", std::nullopt, without({"HALVORN_DATA", "HALVORN_ALBUM", "XDG_DATA_HOME", "XDG_PICTURES_DIR"}),
       "/home/u/.local/share/halvorn", "/home/u/Pictures/Halvorn"},
      {"relative XDG values are ignored", std::nullopt,
       {{"XDG_DATA_HOME", "rel/data"}, {"XDG_PICTURES_DIR", "rel/pics"}, {"HOME", "/home/u"}},
       "/home/u/.local/share/halvorn", "/home/u/Pictures/Halvorn"},
      {"empty variables are ignored", std::nullopt,
       {{"HALVORN_DATA", ""}, {"HALVORN_ALBUM", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/halvorn",
       "/home/u/Pictures/Halvorn"},
      {"nothing at all", std::nullopt, {}, "", ""},
  };
  for (const Case& c : cases) {
    const Environment env = Environment::FromMap(c.env);
    EXPECT_EQ(StorageFolders::DataFolder(c.flag, env).string(), c.data) << c.name;
    EXPECT_EQ(StorageFolders::AlbumFolder(c.flag, env).string(), c.album) << c.name;
  }
}

TEST(StorageFolders, NoFolderAtAllIsLogged) {
  // The log is shared by the whole process, and the table's last case also looks up folders with
  // nothing set, so old lines must go before counting.
  engine::Log::ClearLines();
  EXPECT_TRUE(StorageFolders::DataFolder(std::nullopt, Environment::FromMap({})).empty());
  // Fatal, because the checks below index the first line.
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(engine::Log::Lines()[0].text.find("HALVORN_DATA"), std::string::npos);
}
