// The layout the demo measures and saves goes through every document:
// report in all four formats and the DXF plan, from the file as saved.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Demo.h"
#include "PlanCommand.h"
#include "ReportCommand.h"
#include "engine/Log.h"

namespace {

// Binary mode keeps the PDF's and the GBK text's bytes as they are on disk; a file that cannot be
// opened reads as an empty string.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(DemoLayout, GivesEveryReportAndTheDxfPlan) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("demo-documents-" + std::to_string(::getpid()));
  // A .yxml left by an earlier process with the same id could otherwise be picked up as this run's
  // layout.
  std::filesystem::remove_all(dir);
  cli::DemoOptions demo;
  demo.scenario = std::string(HALVORN_SOURCE_DIR) + "/assets/scenarios/whole-app.json";
  demo.data = (dir / "data").string();
  demo.album = (dir / "album").string();
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunDemo(demo, out, err), 0) << err.str();
  std::filesystem::path layout;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
    if (entry.path().extension() == ".yxml") layout = entry.path();
  ASSERT_FALSE(layout.empty());

  for (const char* ext : {".pdf", ".json", ".csv", ".md"}) {
    const std::filesystem::path report = dir / (std::string("report") + ext);
    EXPECT_EQ(cli::RunReport({layout.string(), report.string(), 3.0, std::nullopt}, out, err), 0) << ext << err.str();
    // file_size throws when the file is missing, so a report that was never written fails here
    // too.
    EXPECT_GT(std::filesystem::file_size(report), 100u) << ext;
  }
  // With position 0, rfind can match only at the very start, so this is a prefix test.
  EXPECT_EQ(Slurp(dir / "report.pdf").rfind("%PDF-", 0), 0u);
  // The demo's 4.0 x 3.2 m room with its door and window.
  const nlohmann::json j = nlohmann::json::parse(Slurp(dir / "report.json"));
  // Fatal on a mismatch, because the lines below index room 0 and a const json array does not
  // check its bounds.
  ASSERT_EQ(j["rooms"].size(), 1u);
  EXPECT_NEAR(j["rooms"][0]["area"].get<double>(), 12.8, 0.01);
  EXPECT_EQ(j["rooms"][0]["countByKind"]["door"], 1);
  EXPECT_EQ(j["rooms"][0]["countByKind"]["window"], 1);
  EXPECT_EQ(j["rooms"][0]["sunlight"]["windows"].size(), 1u);

  const std::filesystem::path dxf = dir / "plan.dxf";
  EXPECT_EQ(cli::RunPlan({layout.string(), dxf.string(), "1080x1920"}, out, err), 0) << err.str();
  const std::string text = Slurp(dxf);
  EXPECT_NE(text.find("$INSUNITS"), std::string::npos);
  // Two bytes a character, BF CD then CC FC; the escaped form \U+5BA2\U+5385 would not match.
  EXPECT_NE(text.find("\xBF\xCD\xCC\xFC"), std::string::npos);  // 客厅, the name the demo types, in GBK
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
