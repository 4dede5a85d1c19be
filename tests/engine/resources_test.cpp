/*
 * Checks two layers: turning PNG and JPEG bytes into a texture, and finding files under a root
 * folder by name. The decoding tests hand over byte buffers directly, while the loading tests run
 * in a fixture that gives every test its own scratch folder. The root and the log belong to the
 * whole process, so the fixture resets both before a test, and loops clear the log before each
 * case they check. Failures are expected as a null or empty result plus a log line, not as
 * exceptions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture2D.h"

// The JPEG test encodes its input with stb's writer, compiled into this file only.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;
using engine::Color;
using engine::Log;
using engine::Resources;
using engine::Texture2D;

namespace {

// The build has to define HALVORN_SOURCE_DIR as a string with the path of the source tree.
const fs::path kAssets = fs::path(HALVORN_SOURCE_DIR) / "assets";

// A 2 x 2 RGBA PNG: top row red, green at half alpha; bottom row blue,
// transparent white.
const std::vector<uint8_t> kTinyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0x80, 0x34, 0x08, 0x30, 0x00, 0x00, 0x43, 0xd3, 0x08, 0x79, 0xc9, 0x15,
    0x1c, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A file that can't be opened gives an empty vector rather than an error, so callers check for
// that where it matters.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::string& text) {
  // An ofstream does not create folders, so the parents have to exist first.
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the caller loads it.
  std::ofstream(p, std::ios::binary) << text;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before unsetenv, because the pointer from getenv may not survive a
    // change to the environment.
    if (const char* v = std::getenv("HALVORN_ASSETS")) savedEnv_ = v;
    ::unsetenv("HALVORN_ASSETS");
    // Must come after the variable is cleared, or the root could again be taken from the
    // developer's environment.
    Resources::ResetRoot();
    Log::ClearLines();
    // Process id plus test name keeps test processes that run side by side out of each other's
    // folder.
    scratch_ = fs::temp_directory_path() /
               ("halvorn-resources-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run could have the same name.
    fs::remove_all(scratch_);
    // The root sits one level below the scratch folder, so a test can place files outside the root
    // and still have them removed at the end.
    fs::create_directories(scratch_ / "root");
  }
  void TearDown() override {
    if (savedEnv_) {
      ::setenv("HALVORN_ASSETS", savedEnv_->c_str(), 1);
    } else {
      ::unsetenv("HALVORN_ASSETS");
    }
    // Many tests point the root at the scratch folder, so it is reset before that folder
    // disappears.
    Resources::ResetRoot();
    fs::remove_all(scratch_);
  }
  fs::path root() const { return scratch_ / "root"; }

  fs::path scratch_;
  // Empty means the variable was not set at all, which TearDown restores differently from a
  // variable set to an empty text.
  std::optional<std::string> savedEnv_;
};

}  // namespace

TEST(Texture2D, DecodesAnIconFromTheAssets) {
  std::vector<uint8_t> bytes = ReadAll(kAssets / "UI/Menu Panel/SelectMode.png");
  ASSERT_FALSE(bytes.empty());
  auto t = Texture2D::Decode(bytes);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 96);
  EXPECT_EQ(t->height(), 96);
  // Four bytes per pixel, 36864 in all. A wrong size stops the test here, before the loop relies
  // on the layout.
  ASSERT_EQ(t->pixels().size(), 96u * 96u * 4u);
  // An icon on a transparent background: both kinds of pixel are there.
  bool clear = false, opaque = false;
  // Byte 3 is the alpha of the first pixel, and steps of 4 visit the alpha bytes alone.
  for (size_t i = 3; i < t->pixels().size(); i += 4) {
    clear = clear || t->pixels()[i] == 0;
    opaque = opaque || t->pixels()[i] == 255;
  }
  EXPECT_TRUE(clear);
  EXPECT_TRUE(opaque);
}

// Row y = 0 is the bottom of the picture, while a PNG lists its top row first. The blue pixel,
// first in the lower row, therefore has to appear at (0, 0).
TEST(Texture2D, StoresTheBottomRowFirstWithExactChannels) {
  auto t = Texture2D::Decode(kTinyPng);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->width(), 2);
  ASSERT_EQ(t->height(), 2);
  EXPECT_EQ(t->GetPixel(0, 0), (Color{0, 0, 1, 1}));  // bottom left: blue
  EXPECT_EQ(t->GetPixel(1, 0), (Color{1, 1, 1, 0}));  // bottom right: clear white
  EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));  // top left: red
  EXPECT_EQ(t->GetPixel(1, 1), (Color{0, 1, 0, 128 / 255.0f}));
}

TEST(Texture2D, DecodesJpeg) {
  // 16 x 8: left half orange, right half dark blue (flat areas survive JPEG well).
  const int w = 16, h = 8;
  // Three bytes per pixel, row by row: 16 * 8 * 3 = 384 bytes.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (uint8_t v : x < w / 2 ? std::vector<uint8_t>{240, 140, 20} : std::vector<uint8_t>{20, 30, 120})
        rgb.push_back(v);
  std::vector<uint8_t> jpeg;
  // stb may deliver the output in several pieces, so the callback appends each one to the vector
  // passed as context.
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &jpeg, w, h, 3, rgb.data(), 95);
  ASSERT_GT(jpeg.size(), 2u);
  ASSERT_EQ(jpeg[0], 0xff);
  ASSERT_EQ(jpeg[1], 0xd8);

  auto t = Texture2D::Decode(jpeg);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), w);
  EXPECT_EQ(t->height(), h);
  // Both points lie well away from the colour edge between x = 7 and x = 8, where lossy coding
  // could blur the values.
  Color left = t->GetPixel(1, 1), right = t->GetPixel(14, 6);
  // JPEG is lossy, so 0.06 leaves room for about 15 of 255 steps.
  EXPECT_NEAR(left.r, 240 / 255.0f, 0.06f);
  EXPECT_NEAR(left.g, 140 / 255.0f, 0.06f);
  EXPECT_NEAR(right.b, 120 / 255.0f, 0.06f);
  EXPECT_EQ(left.a, 1.0f) << "JPEG has no alpha: opaque";
}

TEST(Texture2D, GarbageGivesNullAndALogLine) {
  std::vector<uint8_t> signatureThenJunk(kTinyPng.begin(), kTinyPng.begin() + 8);
  signatureThenJunk.insert(signatureThenJunk.end(), 40, 0x5a);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"PNG signature, then junk", signatureThenJunk},
      {"PNG cut inside its pixel data", std::vector<uint8_t>(kTinyPng.begin(), kTinyPng.begin() + 50)},
      {"JPEG marker, then nothing", {0xff, 0xd8, 0xff, 0xe0, 0x00}},
  };
  for (const Case& c : cases) {
    // Without this, the line logged for one case would satisfy the check of the next.
    Log::ClearLines();
    EXPECT_EQ(Texture2D::Decode(c.bytes), nullptr) << c.name;
    EXPECT_TRUE(Log::Contains("Texture2D::Decode")) << c.name;
  }
}

TEST_F(ResourcesTest, LoadsSpritesByPathOnceAndShares) {
  auto icon = Resources::LoadSprite("UI/Menu Panel/SelectMode");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->name, "UI/Menu Panel/SelectMode");
  EXPECT_EQ(icon->width(), 96);
  EXPECT_EQ(icon->height(), 96);
  // The second load has to return the very same sprite, not an equal copy.
  EXPECT_EQ(Resources::LoadSprite("UI/Menu Panel/SelectMode"), icon);
  EXPECT_EQ(icon->texture->pixels(), Texture2D::Decode(ReadAll(kAssets / "UI/Menu Panel/SelectMode.png"))->pixels());

  auto wall = Resources::LoadSprite("UI/Tools/墙");  // names from the tools catalog are Chinese
  ASSERT_NE(wall, nullptr);
  EXPECT_NE(wall->texture, icon->texture);
}

// Covers a file that is absent and one that exists but can't be decoded. Both have to name the
// path in the log, with the extension the loader added.
TEST_F(ResourcesTest, MissingOrBrokenFilesLogTheirPath) {
  EXPECT_EQ(Resources::LoadSprite("UI/Menu Panel/NoSuchIcon"), nullptr);
  EXPECT_TRUE(Log::Contains("UI/Menu Panel/NoSuchIcon.png"));
  EXPECT_EQ(Resources::LoadText("no-such-catalog"), std::nullopt);
  EXPECT_TRUE(Log::Contains("no-such-catalog"));

  Resources::SetRoot(root());
  Write(root() / "UI/Broken.png", "this is not a PNG");
  EXPECT_EQ(Resources::LoadSprite("UI/Broken"), nullptr);
  EXPECT_TRUE(Log::Contains((root() / "UI/Broken.png").string()));
  // A file that appears later is found: failures are not cached.
  std::ofstream(root() / "UI/Broken.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(kTinyPng.data()), static_cast<std::streamsize>(kTinyPng.size()));
  EXPECT_NE(Resources::LoadSprite("UI/Broken"), nullptr);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
  Resources::SetRoot(root());
  // One text and one image outside the root, so that LoadText and LoadSprite both have a real
  // target to be kept from.
  Write(scratch_ / "secret.txt", "outside");
  Write(scratch_ / "secret.png", "outside");
  Write(root() / "UI/inside.txt", "inside");
  // Points at the parent of the root, so "escape/secret" has no ".." in it and still ends outside.
  fs::create_directory_symlink(scratch_, root() / "escape");
  fs::create_directory_symlink(root() / "UI", root() / "alias");
  fs::create_symlink(scratch_ / "secret.txt", root() / "leak.txt");  // the name is inside, the file is not
  fs::create_symlink(scratch_ / "secret.png", root() / "leak.png");

  // "UI/../UI/inside" would end inside the root and is refused all the same, as is the empty path.
  for (const char* path : {"../x", "../secret", "/etc/passwd", "UI/../../x", "UI/../UI/inside", "",
                           "escape/secret", "leak"}) {
    Log::ClearLines();
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    EXPECT_EQ(Resources::LoadSprite(path), nullptr) << path;
    if (std::string(path) != "leak") {  // LoadBytes takes exact names: no "leak" file
      EXPECT_EQ(Resources::LoadBytes(path), std::nullopt) << path;
    }
    EXPECT_TRUE(Log::Contains("refused")) << path;
  }
  // A link that stays inside the root is fine, as is ".." inside a name.
  EXPECT_EQ(Resources::LoadText("alias/inside"), "inside");
  // With its exact name the link is visible to LoadBytes too, which must not follow it out.
  EXPECT_EQ(Resources::LoadBytes("leak.txt"), std::nullopt);
  Write(root() / "a..b.txt", "dots");
  EXPECT_EQ(Resources::LoadText("a..b"), "dots");
}

// A link flipped between the check of a path and its opening used to let
// about one read in twenty lead outside the root. Files are now checked after
// they are opened: however the link flips, nothing outside is ever read.
TEST_F(ResourcesTest, ALinkFlippedWhileLoadingNeverLeadsOutside) {
  Resources::SetRoot(root());
  Write(root() / "inside.txt", "inside");
  Write(scratch_ / "secret.txt", "outside");
  fs::create_symlink(root() / "inside.txt", root() / "in.link");
  fs::create_symlink(scratch_ / "secret.txt", root() / "out.link");
  // Copies the link itself, not the file it points to.
  fs::copy_symlink(root() / "in.link", root() / "flip.txt");

  std::atomic<bool> stop{false};
  std::thread flipper([&] {
    for (bool out = false; !stop; out = !out) {
      // The error code overloads report failure without throwing. An exception leaving the
      // thread's function would end the whole process.
      std::error_code ec;
      // The rename below uses up flip.next, so the name is free again for the next round.
      fs::copy_symlink(root() / (out ? "out.link" : "in.link"), root() / "flip.next", ec);
      fs::rename(root() / "flip.next", root() / "flip.txt", ec);  // atomic swap of the link
    }
  });
  int inside = 0, outside = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < until; ++i) {
    // Each round reads through both loaders: by name without extension, and by exact file name. A
    // refused read is empty and counts for neither side.
    for (const std::optional<std::string>& text : {Resources::LoadText("flip"), [] {
           std::optional<std::vector<uint8_t>> b = Resources::LoadBytes("flip.txt");
           return b ? std::optional<std::string>(std::string(b->begin(), b->end())) : std::nullopt;
         }()}) {
      if (text == "inside") ++inside;
      if (text == "outside") ++outside;
    }
    // Refused reads add log lines, so the log is emptied now and then to keep it small.
    if (i % 256 == 0) Log::ClearLines();
  }
  // Has to be set before the join, which would otherwise wait forever.
  stop = true;
  flipper.join();
  EXPECT_EQ(outside, 0) << "reads from outside the root";
  // Guards against a hollow pass: if every read were refused, outside would be 0 as well.
  EXPECT_GT(inside, 0) << "the link pointed inside part of the time";
}

TEST_F(ResourcesTest, FindsTextResourcesByNameWithoutExtension) {
  // The root is still the repository's assets here. A missing file becomes an empty text, in which
  // the search fails.
  EXPECT_NE(Resources::LoadText("tools").value_or("").find("<Categorys>"), std::string::npos);

  Resources::SetRoot(root());
  struct Case {
    const char* name;
    std::vector<std::string> files;  // created under the root, content = file name
    std::optional<std::string> expected;
  };
  // Together the rows fix the order: xml before txt before json. A file with no extension also
  // matches, and the ".v2" in "g.v2" stays part of the name.
  const Case cases[] = {
      {"a", {"a.json", "a.txt"}, "a.txt"},
      {"b", {"b.json", "b.xml", "b.txt"}, "b.xml"},
      {"c", {"c.json"}, "c.json"},
      {"d", {"d"}, "d"},
      {"e", {"e.png", "e.xml.bak"}, std::nullopt},
      {"sub/f", {"sub/f.xml"}, "sub/f.xml"},
      {"g.v2", {"g.v2.json"}, "g.v2.json"},
  };
  // All cases share one root, so each uses a name of its own.
  for (const Case& c : cases) {
    for (const std::string& f : c.files) Write(root() / f, f);
    EXPECT_EQ(Resources::LoadText(c.name), c.expected) << c.name;
  }
  fs::create_directories(root() / "folder");
  EXPECT_EQ(Resources::LoadText("folder"), std::nullopt) << "a folder is no text";
}

TEST_F(ResourcesTest, RootComesFromTheEnvironmentThenTheRepository) {
  // Asks whether both paths lead to the same folder, so a different spelling does not matter.
  EXPECT_TRUE(fs::equivalent(Resources::root(), kAssets)) << Resources::root();

  ::setenv("HALVORN_ASSETS", root().c_str(), 1);
  // Follows the setenv, so that the next lookup of the root sees the new value.
  Resources::ResetRoot();
  EXPECT_EQ(Resources::root(), root());
  Write(root() / "tools.xml", "<Categorys/>");
  EXPECT_EQ(Resources::LoadText("tools"), "<Categorys/>");

  Resources::SetRoot(kAssets);  // an explicit root wins over the environment
  EXPECT_NE(Resources::LoadText("tools"), "<Categorys/>");
}
