/*
 * Checks how settings are put together from environment variables, the settings.json of a data
 * folder and an optional shipped file, in this order of precedence. A test writes a file into a
 * temporary folder, passes the variables as a map, calls Load and compares the values. Load
 * returns settings even when a file is bad; the problem shows only in the log. The tests therefore
 * clear the log before Load and count its lines afterwards, also to make sure that no values from
 * the file end up there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#include "device/Settings.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using device::Environment;
using device::Settings;

namespace {

// A fresh data folder per test, removed afterwards.
class DataFolder {
 public:
  DataFolder() {
    // The counter separates folders within one run, the process id those of test programs running
    // at the same time.
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("halvorn-settings-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~DataFolder() {
    // With an error code remove_all does not throw for file system errors; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
  // so the file is complete when Load opens it.
  void Write(const std::string& text) const { std::ofstream(path_ / "settings.json", std::ios::binary) << text; }

 private:
  fs::path path_;
};

// The two keys differ, so a comparison shows which source a value came from.
constexpr const char* kFileKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kEnvKey = "fedcba9876543210fedcba9876543210";

// Counts lines, not matches: a line that holds the fragment twice counts once.
int LinesContaining(const std::string& fragment) {
  int n = 0;
  for (const engine::LogLine& line : engine::Log::Lines())
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(Settings, EnvironmentWinsPerValueOverTheFileWhichWinsOverNothing) {
  const std::string fullFile = std::string(R"({"geocoderUrl": "http://file.example", "geocoderKey": ")") + kFileKey +
                               R"(", "adAppId": "1111111111", "adBannerId": "2222222222222222"})";
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no settings.json
    std::map<std::string, std::string, std::less<>> env;
    // The rows fill this by position: URL, key, app id, banner id. Changing the order of the
    // fields in Settings would put the values in the wrong place.
    Settings expected;
  };
  // Precedence is decided for each value, not for a source as a whole: with key and banner id in
  // the environment, URL and app id still come from the file. A value found nowhere is an empty
  // string.
  const Case cases[] = {
      {"nothing anywhere", std::nullopt, {}, {}},
      {"file only", fullFile, {}, {"http://file.example", kFileKey, "1111111111", "2222222222222222"}},
      {"environment only",
       std::nullopt,
       {{"HALVORN_GEOCODER_URL", "http://env.example"},
        {"HALVORN_GEOCODER_KEY", kEnvKey},
        {"HALVORN_AD_APP_ID", "3333333333"},
        {"HALVORN_AD_BANNER_ID", "4444444444444444"}},
       {"http://env.example", kEnvKey, "3333333333", "4444444444444444"}},
      {"environment overrides two values, the file gives the others",
       fullFile,
       {{"HALVORN_GEOCODER_KEY", kEnvKey}, {"HALVORN_AD_BANNER_ID", "4444444444444444"}},
       {"http://file.example", kEnvKey, "1111111111", "4444444444444444"}},
      {"an empty variable does not hide the file",
       fullFile,
       {{"HALVORN_GEOCODER_URL", ""}},
       {"http://file.example", kFileKey, "1111111111", "2222222222222222"}},
      {"file with some entries", R"({"adAppId": "1111111111"})", {}, {"", "", "1111111111", ""}},
  };
  for (const Case& c : cases) {
    DataFolder data;
    if (c.file) data.Write(*c.file);
    const Settings s = Settings::Load(data.path(), Environment::FromMap(c.env));
    EXPECT_EQ(s.geocoderUrl, c.expected.geocoderUrl) << c.name;
    EXPECT_EQ(s.geocoderKey, c.expected.geocoderKey) << c.name;
    EXPECT_EQ(s.adAppId, c.expected.adAppId) << c.name;
    EXPECT_EQ(s.adBannerId, c.expected.adBannerId) << c.name;
  }
}

TEST(Settings, AShippedFileLiesUnderTheDataFolderFileAndTheEnvironment) {
  DataFolder shipped, data;
  shipped.Write(R"({"adAppId": "1000000001", "adBannerId": "1000000000000001"})");
  // The shipped file is passed as a path to the file itself, while the data folder is passed as a
  // folder.
  const fs::path defaults = shipped.path() / "settings.json";
  // Only the shipped file.
  Settings s = Settings::Load(data.path(), Environment::FromMap({}), defaults);
  EXPECT_EQ(s.adAppId, "1000000001");
  EXPECT_EQ(s.adBannerId, "1000000000000001");
  EXPECT_EQ(s.geocoderUrl, "");
  // The data folder's file overrides one value, the environment another.
  data.Write(R"({"adAppId": "1111111111", "geocoderUrl": "http://file.example"})");
  s = Settings::Load(data.path(), Environment::FromMap({{"HALVORN_AD_BANNER_ID", "4444444444444444"}}), defaults);
  // All three sources take part here: 1111111111 from the data folder hides 1000000001 from the
  // shipped file, and the banner id comes from the environment.
  EXPECT_EQ(s.adAppId, "1111111111");
  EXPECT_EQ(s.adBannerId, "4444444444444444");
  EXPECT_EQ(s.geocoderUrl, "http://file.example");
  // A missing shipped file is as none.
  s = Settings::Load(data.path(), Environment::FromMap({}), shipped.path() / "missing.json");
  EXPECT_EQ(s.adBannerId, "");
}

TEST(Settings, NoDataFolderReadsOnlyTheEnvironment) {
  // An empty path stands for no data folder.
  const Settings s = Settings::Load({}, Environment::FromMap({{"HALVORN_AD_APP_ID", "3333333333"}}));
  EXPECT_EQ(s.adAppId, "3333333333");
  EXPECT_EQ(s.geocoderKey, "");
}

// The JSON parser's own message quotes the text around the error; a key
// next to a syntax error must still stay out of the log.
TEST(Settings, BadFileIsLoggedOnceByNameWithoutItsValues) {
  struct Case {
    const char* name;
    std::string text;
    const char* expectedFragment;
  };
  // A std::string is needed because + cannot join a string literal and a const char*.
  const std::string key = kFileKey;
  // The key stands close to the error, where a quoting message would include it. The array and the
  // plain string are valid JSON of the wrong kind, so they get a different message. 1e400 is
  // beyond the range of a double, which ends near 1.8e308, and the file is then refused as a
  // whole.
  const Case cases[] = {
      {"missing closing brace", R"({"geocoderKey": ")" + key + R"(", "adAppId": "1111111111")", "not valid JSON"},
      {"stray character after the key", R"({"geocoderKey": ")" + key + R"(" x})", "not valid JSON"},
      {"empty file", "", "not valid JSON"},
      {"an array, not an object", R"([")" + key + R"("])", "one JSON object"},
      {"a string, not an object", R"(")" + key + R"(")", "one JSON object"},
      {"bytes that are not UTF-8", std::string(R"({"geocoderKey": ")") + key + "\xff\xfe\"}", "not valid JSON"},
      {"a number too large for a double", R"({"geocoderKey": ")" + key + R"(", "adAppId": 1e400})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    DataFolder data;
    data.Write(c.text);
    engine::Log::ClearLines();
    const Settings s = Settings::Load(data.path(), Environment::FromMap({}));
    const std::string file = (data.path() / "settings.json").string();
    // Together the three counts say that a single line was logged and that it holds both the path
    // and the reason.
    EXPECT_EQ(LinesContaining(file), 1) << c.name;
    EXPECT_EQ(LinesContaining(c.expectedFragment), 1) << c.name;
    EXPECT_EQ(engine::Log::Lines().size(), 1u) << c.name;
    EXPECT_EQ(LinesContaining(key), 0) << c.name;
    // A message may quote just a piece of the text, so the first eight characters are looked for
    // as well.
    EXPECT_EQ(LinesContaining(key.substr(0, 8)), 0) << c.name;
    // A bad file gives no values at all, not even entries that stand before the error.
    EXPECT_EQ(s.geocoderKey, "") << c.name;
    EXPECT_EQ(s.adAppId, "") << c.name;
  }
}

TEST(Settings, WrongTypedAndUnknownEntriesAreNamedAndSkipped) {
  DataFolder data;
  // The app id is a number instead of a string, and geocoderURL differs from the known name in
  // letter case alone. Both are skipped, and the key beside them is still used.
  data.Write(std::string(R"({"geocoderKey": ")") + kFileKey +
             R"(", "adAppId": 1111111111, "geocoderURL": "http://typo.example"})");
  engine::Log::ClearLines();
  const Settings s = Settings::Load(data.path(), Environment::FromMap({}));
  EXPECT_EQ(s.geocoderKey, kFileKey);
  EXPECT_EQ(s.adAppId, "");
  EXPECT_EQ(s.geocoderUrl, "");
  EXPECT_EQ(LinesContaining("\"adAppId\" must be a string"), 1);
  EXPECT_EQ(LinesContaining("unknown entry \"geocoderURL\""), 1);
  EXPECT_EQ(LinesContaining(kFileKey), 0);
  // The messages may name an entry but must not repeat its value.
  EXPECT_EQ(LinesContaining("1111111111"), 0);
  EXPECT_EQ(LinesContaining("typo.example"), 0);
}

TEST(Settings, AFolderNamedLikeTheFileIsReportedAsNotAFile) {
  DataFolder data;
  // The path exists but is a folder, so it is reported, unlike a missing file. The environment
  // still counts.
  fs::create_directory(data.path() / "settings.json");
  engine::Log::ClearLines();
  const Settings s = Settings::Load(data.path(), Environment::FromMap({{"HALVORN_AD_APP_ID", "3333333333"}}));
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_NE(engine::Log::Lines()[0].text.find("settings.json is not a file"), std::string::npos);
  EXPECT_EQ(s.adAppId, "3333333333");
}

TEST(Settings, MissingFileIsSilent) {
  DataFolder data;
  engine::Log::ClearLines();
  const Settings s = Settings::Load(data.path(), Environment::FromMap({}));
  // Having no file is a normal case, so nothing is logged.
  EXPECT_TRUE(engine::Log::Lines().empty());
  EXPECT_EQ(s.geocoderUrl, "");
}

TEST(Environment, ProcessEnvironmentTreatsEmptyAsUnset) {
  ::setenv("HALVORN_TEST_SETTINGS_VAR", "value", 1);
  EXPECT_EQ(Environment::Process().Get("HALVORN_TEST_SETTINGS_VAR"), "value");
  ::setenv("HALVORN_TEST_SETTINGS_VAR", "", 1);
  // Empty and unset give the same result, which is why an empty variable cannot hide a value from
  // the file.
  EXPECT_EQ(Environment::Process().Get("HALVORN_TEST_SETTINGS_VAR"), std::nullopt);
  ::unsetenv("HALVORN_TEST_SETTINGS_VAR");
  EXPECT_EQ(Environment::Process().Get("HALVORN_TEST_SETTINGS_VAR"), std::nullopt);
}
