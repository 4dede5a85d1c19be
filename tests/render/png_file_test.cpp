// PNG files as `halvorn view` and `demo --shots` write them: through the one
// atomic writer, so a planted link is replaced rather than followed, and two
// writers of one picture never share a temporary file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Texture2D.h"
#include "render/PngFile.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

engine::Texture2D Picture(uint8_t shade) {
  return engine::Texture2D(4, 3, std::vector<uint8_t>(4 * 3 * 4, shade));
}

}  // namespace

TEST(PngFile, LinksPlantedBesideTheOutputAreNeverFollowed) {
  const fs::path dir = Folder("png-links");
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "keep me";
  // Where a fixed temporary name once was, and the output itself.
  fs::create_symlink(victim, dir / ".v.png.part");
  fs::create_symlink(victim, dir / "v.png");
  std::string error;
  ASSERT_TRUE(render::WritePng(Picture(200), (dir / "v.png").string(), error)) << error;
  EXPECT_EQ(Slurp(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(dir / "v.png"));
  EXPECT_EQ(Slurp(dir / "v.png").substr(1, 3), "PNG");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(e.path().filename() == "victim.txt" || e.path().filename() == "v.png" ||
                e.path().filename() == ".v.png.part")
        << e.path();
}

TEST(PngFile, TwoWritersOfOnePictureBothSucceed) {
  const fs::path dir = Folder("png-race");
  const std::string path = (dir / "same.png").string();
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w)
    writers.emplace_back([&, w] {
      const engine::Texture2D picture = Picture(static_cast<uint8_t>(w * 100));
      for (int round = 0; round < 100; ++round) {
        std::string error;
        if (!render::WritePng(picture, path, error)) ++failures;
      }
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Slurp(path).substr(1, 3), "PNG");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
}
