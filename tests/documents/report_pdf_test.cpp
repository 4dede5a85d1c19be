// The A4 PDF report, read back by poppler (pdfinfo, pdftotext): pages,
// size and the Chinese texts each page must carry; and the sun-path chart's
// days and facings.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ReportCommand.h"
#include "documents/PdfTable.h"
#include "documents/ReportPdf.h"
#include "layout2d/TextPainter.h"
#include "documents/SunPathChart.h"
#include "quantities/LayoutBuilder.h"
#include "support/ShellCommand.h"
#include "quantities/SunlightTable.h"

namespace {

using test_support::ShellCommand;

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

std::string PopplerMissing() {
  int status = 0;
  ShellCommand("pdfinfo -v 2>&1 && pdftotext -v 2>&1", status);
  return status == 0 ? "" : "pdfinfo and pdftotext are missing: run scripts/install-deps.sh (Debian poppler-utils)";
}

std::string PageText(const std::string& pdf, int page) {
  int status = 0;
  const std::string p = std::to_string(page);
  std::string text = ShellCommand("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' - 2>&1", status);
  EXPECT_EQ(status, 0) << text;
  return text;
}

std::string WriteReport(const std::string& input, const std::string& name) {
  const std::string out = testing::TempDir() + "/" + name;
  std::ostringstream text, err;
  EXPECT_EQ(cli::RunReport({input, out, 3.0, std::nullopt}, text, err), 0) << err.str();
  return out;
}

}  // namespace

TEST(ReportPdf, ThreeA4PagesPlanQuantitiesAndSunlight) {
  const std::string missing = PopplerMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string pdf = WriteReport(kEveryTool, "every-tool-report.pdf");
  int status = 0;
  const std::string info = ShellCommand("pdfinfo -l 3 '" + pdf + "' 2>&1", status);
  ASSERT_EQ(status, 0) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
  // The 8 x 6 m plan at 1:50 needs A4 landscape; the tables are portrait.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page +1 size: +841.89 x 595.27\\d* pts \\(A4\\)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page +2 size: +595.28 x 841.89 pts \\(A4\\)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page +3 size: +595.28 x 841.89 pts \\(A4\\)"))) << info;

  const std::string plan = PageText(pdf, 1);
  for (const char* t : {"户型平面图", "比例 1:50", "样板间", "湖北省武汉市洪山区关山大道", "48.00"})
    EXPECT_NE(plan.find(t), std::string::npos) << t << "\n" << plan;

  const std::string quantities = PageText(pdf, 2);
  // 48 m2, 28 m, 23.5 x 2.7 - 27.15 = 36.30 m2 of wall, 129.60 m3; ten openings.
  EXPECT_TRUE(std::regex_search(quantities, std::regex("样板间 +是 +48\\.00 +28\\.00 +36\\.30 +129\\.60"))) << quantities;
  for (const char* t : {"门窗表", "单开门", "玻璃单开门", "10 处", "27.15"})
    EXPECT_NE(quantities.find(t), std::string::npos) << t << "\n" << quantities;

  const std::string sun = PageText(pdf, 3);
  for (const char* t : {"窗户日照", "大寒 2026-01-20", "冬至 2026-12-22", "合格", "不合格", "太阳高度角", "夏至",
                        "春分", "未计周边建筑遮挡", "判定说明"})
    EXPECT_NE(sun.find(t), std::string::npos) << t << "\n" << sun;
  // The east-facing glazed door: sun from the band's start to noon on 大寒.
  EXPECT_TRUE(std::regex_search(sun, std::regex("玻璃单开门 +东 90° +4\\.00 +08:00–12:00 +合格"))) << sun;
}

// Forty rooms of one window each in a row: the plan goes on A4 at a small
// scale, and the sunlight table no longer fits one page and continues, its
// header repeated, before the chart.
TEST(ReportPdf, LongTablesContinueOnTheNextPage) {
  const std::string missing = PopplerMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  quantities_test::LayoutBuilder l;
  for (int i = 0; i < 40; ++i) {
    const float x = i * 5.0f;
    l.Run({{x, 0}, {x + 4, 0}, {x + 4, 3}, {x, 3}}, true, {"窗", "墙", "墙", "墙"});
  }
  Header header;
  header.name = "长楼";
  header.dateTime = "2026-03-01 10:00:00";
  header.latitude = 30.0f;
  header.longitude = 120.0f;
  const quantities::Report report = quantities::Report::Build(header, l.lines(), {});
  const std::vector<std::uint8_t> bytes = documents::ReportPdf::Render(report);
  ASSERT_FALSE(bytes.empty());
  const std::string pdf = testing::TempDir() + "/long-report.pdf";
  std::ofstream(pdf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  int status = 0;
  const std::string info = ShellCommand("pdfinfo -l 99 '" + pdf + "' 2>&1", status);
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +(\\d+)"))) << info;
  const int count = std::stoi(pages[1]);
  ASSERT_GE(count, 5);
  // A 200 m row of rooms still goes on A4, at a smaller scale.
  for (int p = 1; p <= count; ++p)
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +" + std::to_string(p) + " size: .*\\(A4\\)"))) << p;
  EXPECT_TRUE(std::regex_search(PageText(pdf, 1), std::regex("比例 1:(1000|2000)"))) << PageText(pdf, 1);
  std::string all;
  for (int p = 1; p <= count; ++p) all += PageText(pdf, p) + "\f";
  // Every room's window row and every room's total, in order, each once.
  size_t at = 0;
  for (int room = 1; room <= 40; ++room) {
    const size_t row = all.find("房间" + std::to_string(room) + " ", at);
    ASSERT_NE(row, std::string::npos) << room;
    at = row;
  }
  EXPECT_NE(all.find("（续）"), std::string::npos);
  EXPECT_TRUE(std::regex_search(all, std::regex("房间40 +合计")));
  EXPECT_NE(all.rfind("太阳高度角"), std::string::npos);
  EXPECT_GT(all.rfind("太阳高度角"), all.rfind("房间40"));
}

// The chart's four days are the solar terms' dates; windows that face the
// same way share one strip.
TEST(SunPathChart, DaysAreTheSolarTermsAndFacingsAreGrouped) {
  quantities_test::LayoutBuilder l;
  l.Run({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, {"窗", "窗", "墙", "落地窗"});  // facing south, east and west
  Header header;
  header.dateTime = "2026-05-01 10:00:00";
  header.latitude = 30.0f;
  header.longitude = 114.0f;
  const quantities::Report report = quantities::Report::Build(header, l.lines(), {});
  const documents::SunPathChart chart(report);
  const struct {
    const char* label;
    const char* date;
  } expected[] = {{"夏至", "2026-06-21"}, {"春分", "2026-03-20"}, {"大寒", "2026-01-20"}, {"冬至", "2026-12-22"}};
  ASSERT_EQ(chart.days().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(chart.days()[i].label, expected[i].label);
    EXPECT_EQ(quantities::SunlightTable::DateText(chart.days()[i].date), expected[i].date);
  }
  EXPECT_EQ(chart.facings().size(), 3u);
}

// Names come from the layout file and may be broken UTF-8: the report is
// still drawn (Cairo refuses invalid metadata, which once failed it whole).
TEST(ReportPdf, ABrokenNameStillGivesTheReport) {
  quantities_test::LayoutBuilder l;
  l.Run({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, {"窗", "墙", "墙", "墙"});
  Header header;
  header.name = "坏\xff名";
  header.address = "\xe5\xae";
  const quantities::Report report = quantities::Report::Build(header, l.lines(), {});
  const std::vector<std::uint8_t> pdf = documents::ReportPdf::Render(report);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
}

// A cell wider than its column wraps onto lines that each fit, lose nothing
// and never start with closing punctuation; a short one stays whole.
TEST(PdfTable, LongCellsWrapAndKeepEveryCharacter) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_t* cr = cairo_create(surface);
  {
    layout2d::TextPainter text(cr);
    text.SetFont(9.0, false);
    struct Case {
      std::string cell;
      double width;
      size_t minLines;
    };
    const Case cases[] = {
        {"主卧 & 衣帽间（朝南，带飘窗）", 40.0, 3},
        {"Master bedroom with walk-in wardrobe", 50.0, 3},
        {"房间12", 60.0, 1},
        {"11:02–11:07, 11:40–16:00", 45.0, 2},
        {"一二三四五六七八九十一二三四五六七八九十", 12.0, 10},
    };
    for (const Case& c : cases) {
      const std::vector<std::string> lines = documents::PdfTable::Wrap(text, c.cell, c.width);
      EXPECT_GE(lines.size(), c.minLines) << c.cell;
      std::string joined, expected;
      for (const std::string& line : lines) {
        EXPECT_LE(text.Measure(line).x, c.width + 1e-6) << c.cell << ": " << line;
        EXPECT_NE(line.rfind("，", 0), 0u) << c.cell << ": " << line;
        EXPECT_NE(line.rfind("）", 0), 0u) << c.cell << ": " << line;
        for (char ch : line)
          if (ch != ' ') joined += ch;
      }
      for (char ch : c.cell)
        if (ch != ' ') expected += ch;
      EXPECT_EQ(joined, expected);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The room's name is whole in the quantities table, however long.
TEST(ReportPdf, LongRoomNamesAreNotCut) {
  const std::string missing = PopplerMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  quantities_test::LayoutBuilder l;
  l.Run({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, {"窗", "墙", "墙", "墙"});
  Header header;
  header.name = "主卧 & 衣帽间（朝南，带飘窗）";
  const quantities::Report report = quantities::Report::Build(header, l.lines(), {});
  const std::vector<std::uint8_t> bytes = documents::ReportPdf::Render(report);
  const std::string pdf = testing::TempDir() + "/long-name-report.pdf";
  std::ofstream(pdf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string page = PageText(pdf, 2);
  EXPECT_EQ(page.find("···"), std::string::npos) << page;
  EXPECT_EQ(page.find("…"), std::string::npos) << page;
  // Read down the table's first column: the name's pieces, in order.
  for (const char* piece : {"主卧", "衣", "帽间", "带飘"}) EXPECT_NE(page.find(piece), std::string::npos) << piece;
}

// The time axis runs from the earliest sunrise to the latest sunset of the
// days drawn (summer's, in the north), to whole hours: the midsummer curve
// is never cut, and under a midnight sun the axis is the whole day.
TEST(SunPathChart, TheAxisHoldsTheLongestDay) {
  struct Case {
    float latitude;
  };
  for (const Case c : {Case{30.0f}, Case{52.0f}, Case{64.0f}, Case{-35.0f}, Case{70.0f}}) {
    quantities_test::LayoutBuilder l;
    l.Run({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, {"窗", "墙", "墙", "墙"});
    Header header;
    header.dateTime = "2026-05-01 10:00:00";
    header.latitude = c.latitude;
    header.longitude = 20.0f;
    const documents::SunPathChart chart(quantities::Report::Build(header, l.lines(), {}));
    // Sunrise at the solstice from the textbook hour angle, with the sun's
    // disc and refraction ignored (the chart counts the centre above 0°).
    const double phi = c.latitude * M_PI / 180.0, delta = 23.44 * M_PI / 180.0;
    const double cosH = -std::tan(std::fabs(phi)) * std::tan(delta);
    if (cosH < -1.0) {
      EXPECT_EQ(chart.firstMinute(), 0) << c.latitude;
      EXPECT_EQ(chart.endMinute(), 24 * 60) << c.latitude;
      continue;
    }
    const double sunrise = 720.0 - std::acos(cosH) * 180.0 / M_PI * 4.0;
    EXPECT_LE(chart.firstMinute(), sunrise + 3.0) << c.latitude;
    EXPECT_GT(chart.firstMinute(), sunrise - 63.0) << c.latitude;
    EXPECT_GE(chart.endMinute(), 1440.0 - sunrise - 3.0) << c.latitude;
    EXPECT_LT(chart.endMinute(), 1440.0 - sunrise + 63.0) << c.latitude;
    EXPECT_EQ(chart.firstMinute() % 60, 0);
  }
}

// The plan page names each room as the tables do when there is more than
// one (one room is named in the title block).
TEST(ReportPdf, ThePlanPageNamesEveryRoom) {
  const std::string missing = PopplerMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  quantities_test::LayoutBuilder l;
  l.Run({{0, 0}, {8, 0}, {8, 5}, {0, 5}}, true, {"墙", "窗", "墙", "墙"});
  l.Run({{8.2f, 0}, {16.2f, 0}, {16.2f, 5}, {8.2f, 5}}, true, {"墙", "窗", "墙", "墙"});
  Header header;
  header.name = "两居";
  const quantities::Report report = quantities::Report::Build(header, l.lines(), {});
  const std::vector<std::uint8_t> bytes = documents::ReportPdf::Render(report);
  const std::string pdf = testing::TempDir() + "/two-rooms-report.pdf";
  std::ofstream(pdf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string page = PageText(pdf, 1);
  for (const char* name : {"房间1", "房间2"}) EXPECT_NE(page.find(name), std::string::npos) << name << "\n" << page;
}
