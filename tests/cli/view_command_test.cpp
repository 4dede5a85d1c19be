// `halvorn view`: the 3D view of a saved layout drawn headless, with the sun
// of the asked time, and its failures.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ViewCommand.h"
#include "engine/Texture2D.h"
#include "render/OffscreenRenderer.h"

namespace fs = std::filesystem;

namespace {

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

fs::path Folder(const char* name) {
  const fs::path dir = fs::path(testing::TempDir()) / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::shared_ptr<engine::Texture2D> Load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::Texture2D::Decode(bytes);
}

float Luma(const engine::Texture2D& image, int x, int y) {
  const engine::Color c = image.GetPixel(x, y);
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class ViewCommand : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!render::OffscreenRenderer::Create(why)) GTEST_SKIP() << "no headless OpenGL ES: " << why;
  }
  static int View(cli::ViewOptions options, std::string* err = nullptr) {
    std::ostringstream out, e;
    const int code = cli::RunView(options, out, e);
    if (err) *err = e.str();
    return code;
  }
};

TEST_F(ViewCommand, TheSunsShadowsMoveThroughTheDay) {
  const fs::path dir = Folder("view-sun");
  // Straight above the model (north up, at the distance the view opens at:
  // twice the plan's 10 m diagonal) at midsummer in the file's place (Wuhan).
  cli::ViewOptions options{kEveryTool, "", "09:00", "2026-06-21", "Asia/Shanghai", "200x300", "0,90,20"};
  options.output = (dir / "morning.png").string();
  std::string err;
  ASSERT_EQ(View(options, &err), 0) << err;
  options.sun = "15:00";
  options.output = (dir / "afternoon.png").string();
  ASSERT_EQ(View(options, &err), 0) << err;
  const auto morning = Load(dir / "morning.png"), afternoon = Load(dir / "afternoon.png");
  ASSERT_TRUE(morning && afternoon);
  EXPECT_EQ(morning->width(), 200);
  EXPECT_EQ(morning->height(), 300);

  // The morning sun in the east shades the floor along the east wall, the
  // afternoon sun in the west along the west wall: compare the floor's mean
  // brightness in each half of the room (from above, the stage's east is on
  // the right). Shade is sky light, lighter than black, so the halves are
  // compared with each other rather than with a fixed darkness.
  const auto mean = [](const engine::Texture2D& image, int x0, int x1) {
    float sum = 0;
    int n = 0;
    for (int y = 125; y < 178; ++y)
      for (int x = x0; x < x1; ++x, ++n) sum += Luma(image, x, y);
    return sum / static_cast<float>(n);
  };
  const int west0 = 62, middle = 100, east1 = 140;
  EXPECT_GT(mean(*morning, west0, middle), mean(*morning, middle, east1) + 0.03f);
  EXPECT_GT(mean(*afternoon, middle, east1), mean(*afternoon, west0, middle) + 0.03f);
}

TEST_F(ViewCommand, ASunBelowTheHorizonDrawsTheRoomBySkyLightAndSaysSo) {
  const fs::path dir = Folder("view-night");
  struct Case {
    const char* sun;
    const char* tz;
    const char* says;
  } cases[] = {
      // Without --tz: the place's solar time, so 12:00 is midday in Wuhan whatever this machine's zone.
      {"12:00", "", "the sun at 12:00 on 2026-06-21, local solar time at 114.41° E (--tz chooses a zone)"},
      {"23:00", "Asia/Shanghai", "the sun is down at 23:00 on 2026-06-21, Asia/Shanghai: the room is drawn by sky light"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sun);
    std::ostringstream out, err;
    cli::ViewOptions options{kEveryTool, (dir / "v.png").string(), c.sun, "2026-06-21", c.tz, "64x96", ""};
    ASSERT_EQ(cli::RunView(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
  }
  // At night the floor seen from above has sky light only: clearly darker
  // than at noon.
  const auto night = Load(dir / "v.png");
  ASSERT_TRUE(night);
  cli::ViewOptions noon{kEveryTool, (dir / "noon.png").string(), "12:00", "2026-06-21", "Asia/Shanghai", "64x96", ""};
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunView(noon, out, err), 0) << err.str();
  const auto day = Load(dir / "noon.png");
  ASSERT_TRUE(day);
  EXPECT_LT(Luma(*night, 32, 48) + 0.1f, Luma(*day, 32, 48)) << "the night floor is darker than the noon floor";
}

TEST_F(ViewCommand, BadArgumentsUnreadableFilesAndUnwritableOutputs) {
  const fs::path dir = Folder("view-errors");
  const std::string png = (dir / "out.png").string();
  std::ofstream(dir / "broken.yxml") << "<not a layout";
  struct Case {
    cli::ViewOptions options;
    int code;
    const char* says;  // in the one line on stderr
  };
  const Case cases[] = {
      {{kEveryTool, png, "25:00"}, 2, "--sun"},
      {{kEveryTool, png, "09:00", "2026-13-01"}, 2, "--date"},
      {{kEveryTool, png, "09:00", "", "Mars/Olympus"}, 2, "--tz"},
      {{kEveryTool, png, "09:00", "", "", "0x10"}, 2, "--size"},
      {{kEveryTool, png, "09:00", "", "", "100x100", "10,95,8"}, 2, "--orbit"},
      {{kEveryTool, png, "09:00", "", "", "100x100", "10,45"}, 2, "--orbit"},
      {{(dir / "missing.yxml").string(), png}, 1, "missing.yxml"},
      {{(dir / "broken.yxml").string(), png}, 1, "broken.yxml"},
      {{kEveryTool, (dir / "no-such-folder" / "out.png").string(), "09:00", "", "", "64x64"}, 1, "out.png"},
      // The picture is a PNG: a .jpg name would promise another format.
      {{kEveryTool, (dir / "out.jpg").string(), "09:00", "", "", "64x64"}, 2, "must end in .png"},
      {{kEveryTool, (dir / "out").string(), "09:00", "", "", "64x64"}, 2, "must end in .png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.input + " " + c.options.output);
    std::string err;
    EXPECT_EQ(View(c.options, &err), c.code);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
  // Nothing half-written is left behind.
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().extension(), ".yxml") << entry.path();
}

TEST_F(ViewCommand, ADrawnViewWritesNothingToStderr) {
  // The renderer sets the driver's threaded dispatch itself; the driver's
  // notice that the environment set it is not the user's to read.
  const fs::path dir = Folder("view-quiet");
  const std::string command = "env -u mesa_glthread " + std::string(HALVORN_BINARY) + " view " + kEveryTool +
                              " -o " + (dir / "v.png").string() + " --size 80x60 >/dev/null 2>" +
                              (dir / "err").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "err");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
  EXPECT_TRUE(fs::exists(dir / "v.png"));
}

TEST(ViewCommandWithoutEgl, SaysInOneLineWhatIsMissing) {
  // No EGL vendor library to be found: as on a machine without Mesa's EGL.
  const fs::path dir = Folder("view-no-egl");
  for (const std::string args : {"view " + kEveryTool + " -o " + (dir / "v.png").string(),
                                 "demo --shots " + (dir / "shots").string() + " --data " + (dir / "d").string() +
                                     " --album " + (dir / "a").string()}) {
    SCOPED_TRACE(args);
    const std::string command = "__EGL_VENDOR_LIBRARY_DIRS=/nonexistent __EGL_VENDOR_LIBRARY_FILENAMES= " +
                                std::string(HALVORN_BINARY) + " " + args + " >/dev/null 2>" +
                                (dir / "err").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(dir / "err");
    const std::string err{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(err.find("EGL"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
  EXPECT_FALSE(fs::exists(dir / "v.png"));
}

}  // namespace
