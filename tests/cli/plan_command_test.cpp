/*
 * Draws a sample layout with cli::RunPlan in several file formats and checks the start of each
 * file, the summary that was printed and, for the PNG, the decoded picture size. A second test
 * goes through bad input and checks the exit code and message of each case. The files land in the
 * shared temporary folder under fixed names, and the PNG is read again after the loop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "PlanCommand.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace {

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PlanCommand, WritesThePlanAsPngSvgAndPdf) {
  struct Case { const char* file; const char* size; const char* signature; const char* page; };
  // The SVG and the PDF are given different sizes yet report the same A4 page at 1:50, so the size
  // option matters only for the PNG.
  const Case cases[] = {
      {"plan.png", "800x600", "\x89PNG", "800 x 600 pixels"},
      {"plan.svg", "1080x1920", "<?xml", "A4 landscape at 1:50"},
      {"plan.pdf", "595x842", "%PDF", "A4 landscape at 1:50"},
  };
  for (const Case& c : cases) {
    const std::string out = testing::TempDir() + "/" + c.file;
    std::ostringstream text, err;
    ASSERT_EQ(cli::RunPlan({kEveryTool, out, c.size}, text, err), 0) << c.file << ": " << err.str();
    const std::string bytes = Slurp(out);
    // Each format is told by its first bytes, so a file with the right extension but the wrong
    // content fails.
    EXPECT_EQ(bytes.rfind(c.signature, 0), 0u) << c.file;
    EXPECT_NE(text.str().find("26 segments"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(c.page), std::string::npos) << text.str();
  }
  // The PNG has the page size asked for.
  const std::string png = Slurp(testing::TempDir() + "/plan.png");
  // Decoding proves that the whole picture is readable, which the signature alone does not.
  auto texture = engine::Texture2D::Decode(std::vector<uint8_t>(png.begin(), png.end()));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 800);
  EXPECT_EQ(texture->height(), 600);
}

TEST(PlanCommand, BadInputEndsWithAMessageAndItsCode) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::string dir = testing::TempDir();
  const std::string garbage = dir + "/garbage-plan.yxml";
  std::ofstream(garbage) << "not a layout";
  struct Case { cli::PlanOptions options; int code; const char* message; };
  // Missing, unreadable or unwritable files give 1; an unknown extension or a bad size gives 2.
  // The sizes fail for different reasons: a width of zero, no "x" between the numbers, and a width
  // of 99999, which is over the limit.
  const Case cases[] = {
      {{dir + "/missing.yxml", dir + "/m.png", "1080x1920"}, 1, "no such layout file"},
      {{garbage, dir + "/g.png", "1080x1920"}, 1, "not a readable layout file"},
      {{kEveryTool, dir + "/no-folder/x.png", "1080x1920"}, 1, "cannot write"},
      {{kEveryTool, dir + "/x.bmp", "1080x1920"}, 2, ".png, .svg, .pdf or .dxf"},
      {{kEveryTool, dir + "/x.png", "0x100"}, 2, "--size"},
      {{kEveryTool, dir + "/x.png", "100by100"}, 2, "--size"},
      {{kEveryTool, dir + "/x.png", "99999x100"}, 2, "--size"},
  };
  for (const Case& c : cases) {
    std::ostringstream text, err;
    EXPECT_EQ(cli::RunPlan(c.options, text, err), c.code) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

}  // namespace
