#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "Demo.h"
#include "device/LocalClock.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "geo/Inputs.h"
#include "storage/FileManager.h"
#include "support/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The whole app as `halvorn demo` runs it, with a fixed clock and zone.
class WholeApp : public ::testing::Test {
 protected:
  // One folder per test and process: ctest runs them side by side, and
  // other builds on the machine may run them too.
  fs::path root = fs::path(testing::TempDir()) /
                  (std::string("whole-app-") + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                   std::to_string(::getpid()));
  fs::path data = root / "data";
  fs::path album = root / "album";

  void SetUp() override {
    fs::remove_all(root);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
    // 2019-05-14 09:30:12 in Shanghai.
    device::LocalClock::SetFixedNow(sys_days{year{2019} / 5 / 14} + hours{1} + minutes{30} + seconds{12});
  }
  void TearDown() override {
    device::LocalClock::SetFixedNow(std::nullopt);
    device::LocalClock::SetFixedZone(std::nullopt);
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
  }

  std::string Run() {
    std::ostringstream out, err;
    cli::DemoOptions options;
    options.data = data.string();
    options.album = album.string();
    EXPECT_EQ(cli::RunDemo(options, out, err), 0) << err.str() << out.str();
    return out.str();
  }
};

TEST_F(WholeApp, MeasuresSavesShowsIn3DAndReopensAfterARestart) {
  const std::string text = Run();

  // The layout file: named and stamped from one instant, the name typed, every segment.
  const fs::path file = data / "20190514093012.yxml";
  ASSERT_TRUE(fs::exists(file)) << text;
  const std::optional<Header> header = FileManager::ParserXML(file.string());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->name, "客厅");
  EXPECT_EQ(header->dateTime, "2019-05-14 09:30:12");
  const auto lines = FileManager::ParserXML2(file.string());
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 8u);
  // Saved: the draft kept while measuring is gone with nothing else.
  EXPECT_FALSE(fs::exists(data / "measuring-draft.json"));

  // The plan image in the album, of the 2D view's size.
  std::vector<fs::path> images;
  for (const auto& e : fs::directory_iterator(album)) images.push_back(e.path());
  ASSERT_EQ(images.size(), 1u);
  auto plan = engine::Texture2D::Decode(Bytes(images[0]));
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->width(), 1080);

  // What the user saw: the save dialog, the sun clock of the 3D view, the
  // reopened layout's 3D view again, and the list entry after the restart.
  const std::string seenTexts[] = {"文件成功保存至系统相簿！", "06:00", "Segments (8)", "单开门", "窗",
                                  file.string(), images[0].string()};
  for (const std::string& seen : seenTexts)
    EXPECT_NE(text.find(seen), std::string::npos) << seen;
  // The start screen came back, and so did the reopened layout screen: each showed twice.
  for (const std::string again : {"开始测量", "3D"}) {
    const size_t at = text.find("\n  " + again + " ");
    ASSERT_NE(at, std::string::npos) << again;
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(", "), std::string::npos) << line;
  }
}

TEST_F(WholeApp, TheHouseBannerShowsWhileScanningAndOnTheStartScreenWithLayouts) {
  // No settings.json in the data folder and none of the variables set: the
  // demo's own settings file gives the house banner's ids.
  for (const char* variable : {"HALVORN_AD_APP_ID", "HALVORN_AD_BANNER_ID"}) ::unsetenv(variable);
  engine::Log::ClearLines();
  const std::string text = Run();
  for (const engine::LogLine& line : engine::Log::Lines())
    EXPECT_EQ(line.text.find("no ad app id"), std::string::npos) << line.text;
  // The banner's text, once per showing: the scanning stage of the first
  // start (no saved layout yet, so no start-screen banner), then the start
  // screen after the restart, which lists the saved layout.
  const size_t at = text.find("\n  Halvorn ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 1) << line;
}

TEST_F(WholeApp, ASecondRunInTheSameProcessStartsAfresh) {
  const std::string first = Run();
  data = root / "data-2";
  album = root / "album-2";
  const std::string second = Run();
  // The same room measured again, nothing left over from the first run.
  auto table = [](const std::string& text) { return text.substr(text.find("Segments"), text.find("Files written") - text.find("Segments")); };
  EXPECT_EQ(table(second), table(first));
  EXPECT_TRUE(fs::exists(data / "20190514093012.yxml"));
  // Each run saves its plan image in its own album.
  for (const fs::path& folder : {root / "album", album}) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << folder;
  }
}

TEST_F(WholeApp, TheAddressComesFromTheConfiguredGeocoder) {
  const std::string replies = std::string(HALVORN_SOURCE_DIR) + "/tests/inputs/replies";
  httptest::LocalHttpServer geocoder(replies);
  ::setenv("HALVORN_GEOCODER_URL", geocoder.Url("/file/regeo-shanghai.xml").c_str(), 1);
  ::setenv("HALVORN_GEOCODER_KEY", "0123456789abcdef0123456789abcdef", 1);
  engine::Log::ClearLines();
  const std::string text = Run();
  ::unsetenv("HALVORN_GEOCODER_URL");
  ::unsetenv("HALVORN_GEOCODER_KEY");

  std::ifstream reply(replies + "/regeo-shanghai.xml");
  const std::string expected = Inputs::ParserAddress({std::istreambuf_iterator<char>(reply), {}});
  ASSERT_FALSE(expected.empty());
  const std::optional<Header> header = FileManager::ParserXML((data / "20190514093012.yxml").string());
  ASSERT_TRUE(header) << text;
  EXPECT_EQ(header->address, expected);
  EXPECT_EQ(text.find("---------"), std::string::npos) << "the list shows the address";
  for (const engine::LogLine& line : engine::Log::Lines())
    EXPECT_EQ(line.text.find("0123456789abcdef"), std::string::npos) << line.text;
}

}  // namespace
