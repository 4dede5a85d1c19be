// `halvorn demo --shots`: the whole app played through the default scenario
// with a picture at each shot step, drawn by the headless renderer.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Demo.h"
#include "device/LocalClock.h"
#include "engine/Resources.h"
#include "engine/Texture2D.h"
#include "render/OffscreenRenderer.h"

namespace {

namespace fs = std::filesystem;

// PNG bytes decoded by the engine's own decoder.
std::shared_ptr<engine::Texture2D> Load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::Texture2D::Decode(bytes);
}

// Pixels of rows [y0, y1) whose channels differ by more than 40 between a and b.
int Changed(const engine::Texture2D& a, const engine::Texture2D& b, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < a.width(); ++x) {
      const engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 40.0f / 255.0f) ++n;
    }
  return n;
}

class DemoShots : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!render::OffscreenRenderer::Create(why)) GTEST_SKIP() << "no headless OpenGL ES: " << why;
    // Midsummer in the world's city, so the sun is up from 05:00 to 19:00.
    ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
    using namespace std::chrono;
    device::LocalClock::SetFixedNow(sys_days{year{2026} / 6 / 21} + hours{2});
  }
  void TearDown() override {
    device::LocalClock::SetFixedNow(std::nullopt);
    device::LocalClock::SetFixedZone(std::nullopt);
  }
};

TEST_F(DemoShots, TheDefaultScenarioShowsEveryScreen) {
  const fs::path dir = fs::path(testing::TempDir()) / ("demo-shots-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  cli::DemoOptions options;
  options.data = (dir / "data").string();
  options.album = (dir / "album").string();
  options.shots = (dir / "shots").string();
  options.shotScale = 0.25f;
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunDemo(options, out, err), 0) << err.str();

  std::map<std::string, std::shared_ptr<engine::Texture2D>> shots;
  for (const char* name : {"scanning", "closed-run", "tool-menu", "door-split", "name-dialog", "plan-2d",
                           "view-3d-morning", "view-3d-afternoon", "start-screen"}) {
    const fs::path file = dir / "shots" / (std::string(name) + ".png");
    auto image = Load(file);
    ASSERT_TRUE(image) << file;
    EXPECT_EQ(image->width(), 270);  // 1080 x 2340 at a quarter
    EXPECT_EQ(image->height(), 585);
    shots[name] = image;
  }
  // The tool menu opens along the bottom (its buttons sit about 270 px up on
  // the phone's screen): there the picture changes, the room above it stays.
  const int bottom = Changed(*shots["closed-run"], *shots["tool-menu"], 45, 90);
  const int middle = Changed(*shots["closed-run"], *shots["tool-menu"], 200, 400);
  EXPECT_GT(bottom, 270 * 45 / 3) << "the menu's buttons fill its strip";
  EXPECT_LT(middle, 270 * 200 / 50);
  // Morning and afternoon light the model differently over its whole middle.
  const int sunMoved = Changed(*shots["view-3d-morning"], *shots["view-3d-afternoon"], 150, 450);
  EXPECT_GT(sunMoved, 270 * 300 / 20) << "shadows and lit faces move with the sun";
  fs::remove_all(dir);
}

}  // namespace
