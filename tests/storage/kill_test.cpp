// Saves killed at random moments: a child process saves layout files and
// plan images in a loop and is killed with SIGKILL after a random few
// milliseconds, a few dozen times. Every file left must read completely
// (each layout with all its segments, each image byte for byte what was
// saved) and no temporary file may be left behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Log.h"
#include "layout2d/AlbumWriter.h"
#include "layout2d/PlanDrawing.h"
#include "model/Global.h"
#include "model/Line.h"
#include "storage/FileManager.h"
#include "storage/LayoutWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSegments = 400;  // a layout file of about 50 KB
constexpr int kKills = 40;

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> PlanImage() {
  layout2d::PlanDrawing plan;
  plan.Init(1080, 1400, 0.0f);
  plan.Set("客厅", "武汉市洪山区", "2019-05-14 09:30:12");
  const float xs[] = {0, 4, 4, 0, 0}, ys[] = {0, 0, 3, 3, 0};
  for (int i = 4; i >= 0; --i) plan.AddPoint("墙", xs[i], ys[i], 0);
  return plan.RenderPng();
}

// The child: saves until it is killed. Layout names come from `round` and a
// counter, so every save writes a new file.
[[noreturn]] void SaveForever(const fs::path& data, const fs::path& album, const std::vector<std::uint8_t>& png,
                              int round) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  std::deque<Line> lines(kSegments);
  for (int i = 0; i < kSegments; ++i) {
    lines[i].toolName = "墙";
    lines[i].SetStart({float(i), 0, 0});
    lines[i].SetEnd({float(i + 1), 0, 1});
    Halvorn::Global::linesManager.Add(&lines[i]);
  }
  int saved = 0;
  layout2d::AlbumWriter writer(album, [&] {
    std::tm t{};
    t.tm_year = 120 + round;
    t.tm_mday = 1;
    t.tm_sec = saved;
    std::mktime(&t);
    return t;
  });
  for (;; ++saved) {
    const LocalDateTime now{2020 + round, 1 + saved / 86400 % 12, 1, saved / 3600 % 24, saved / 60 % 60, saved % 60};
    LayoutWriter::SaveDataToLocal(data, "客厅", "武汉市洪山区", now, 30, 114.4f, 30.5f, Halvorn::Global::linesManager);
    writer.Save(png);
  }
}

}  // namespace

TEST(KillWhileSaving, EveryFileLeftIsWholeAndNoTemporaryFileStays) {
  TempFolder folder;
  const fs::path data = folder.path() / "data";
  const fs::path album = folder.path() / "album";
  fs::create_directories(data);
  fs::create_directories(album);
  const std::vector<std::uint8_t> png = PlanImage();
  ASSERT_GT(png.size(), 10000u);

  std::mt19937 random(20191224);
  std::uniform_int_distribution<int> delayUs(500, 25000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int kills = 0;
  for (int round = 0; round < kKills && std::chrono::steady_clock::now() < deadline; ++round) {
    std::cout.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(data, album, png, round);
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
  }
  EXPECT_GE(kills, 20) << "the loop is bounded in time, but needs a few dozen kills";

  int layouts = 0, images = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(name.ends_with(".yxml") && name[0] != '.') << "left behind: " << name;
    const auto segments = FileManager::ParserXML2(entry.path().string());
    ASSERT_TRUE(segments) << name << " does not read";
    EXPECT_EQ(segments->size(), static_cast<size_t>(kSegments)) << name << " is truncated";
    EXPECT_TRUE(FileManager::ParserXML(entry.path().string())) << name;
    ++layouts;
  }
  for (const auto& entry : fs::directory_iterator(album)) {
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(name.ends_with(".png") && name[0] != '.') << "left behind: " << name;
    EXPECT_EQ(ReadBytes(entry.path()), png) << name << " is not the image saved";
    ++images;
  }
  EXPECT_GT(layouts, 0);
  EXPECT_GT(images, 0);
  std::cout << "kill test: " << kills << " kills, " << layouts << " layout files and " << images
            << " plan images left, all whole, no temporary file\n";
}
