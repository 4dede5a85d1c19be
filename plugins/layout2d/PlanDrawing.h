#pragma once
// A floor plan drawn with Cairo and Pango, ready to hang on a wall: walls
// and openings with their plan symbols, a dimension label on every segment,
// the area inside every closed run, a north arrow, a scale bar and a title
// block with the layout's name, address and time, on a white page.
//
//   layout2d::PlanDrawing plan;
//   plan.Init(1080, 1920, -northAngle);
//   plan.Set(name, address, dateTime);
//   for (const Point& p : points) plan.AddPoint(p.name, p.x, p.y, p.groupID);
//   std::vector<std::uint8_t> png = plan.RenderPng();
//   plan.WriteFile("plan.pdf", layout2d::PlanFormat::Pdf);
//
// Page: a PNG is width x height pixels with the plan fitted into it; SVG
// and PDF go on real paper (PaperPage: A4 or A3 at 1:20 to 1:200, the scale
// printed in the title block) with the layout's name as the document's
// title. Plan x runs to the right and plan y (world z) up. Points are
// grouped into runs by their group number (PlanRun).
//
// Another document (a report) draws the same plan on its own page:
//   const layout2d::PlanPage page = plan.Paper();
//   ... a cairo PDF surface of page.width x page.height points ...
//   plan.Paint(cr, page);
//
// Bad input is clamped, never fatal: sizes outside 1..kMaxSide are clamped
// into it, a non-finite angle counts as 0, a point with a non-finite
// coordinate is skipped (AddPoint returns false). Rendering failures (Cairo
// out of memory, an unwritable file) give empty bytes or false and one log line.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "layout2d/PageFit.h"
#include "layout2d/PlanBounds.h"
#include "layout2d/PlanLabels.h"
#include "layout2d/PlanPage.h"
#include "layout2d/PlanPoint.h"
#include "layout2d/PlanStyle.h"

typedef struct _cairo cairo_t;

namespace layout2d {

enum class PlanFormat { Png, Svg, Pdf };

class PlanDrawing {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  // Starts a new plan: no points, no texts, no text floor.
  void Init(int width, int height, float angle);
  // The least text size on the image, in its pixels (PlanPage::minText):
  // what reads on the screen the image is shown on. A size that is not a
  // number or not above 0 clears it; one above a tenth of the image's
  // shorter side is cut to that.
  void SetMinText(double pixels);
  void Set(std::string name, std::string address, std::string dateTime);
  // A name for the closed run of `groupID`, drawn before its area
  // ("房间1  12.00 m²"); runs without one show their area alone.
  void SetRunName(int groupID, std::string name) { runNames_[groupID] = std::move(name); }
  bool AddPoint(std::string name, float x, float y, int groupID);

  int width() const { return width_; }
  int height() const { return height_; }
  float angle() const { return angle_; }
  const std::vector<PlanPoint>& points() const { return points_; }
  // The image page of init's size, and the paper the plan goes on.
  PlanPage ImagePage() const { return PlanPage::Image(width_, height_, minText_); }
  PlanPage Paper() const;
  // The points' bounds with room for the walls (what a page must hold).
  PlanBounds WallBounds() const;
  // Where things go on a page: on a wide image the title block stands
  // beside the plan when that draws the plan larger, else below it.
  PlanStyle StyleOn(const PlanPage& page) const;
  // Where plan metres land on a page for the points added so far
  // (Fit: on the image page).
  PageFit FitOn(const PlanPage& page) const;
  PageFit Fit() const { return FitOn(ImagePage()); }
  // The labels as Paint places them on a page.
  std::vector<PlacedLabel> Labels(const PlanPage& page) const;

  // Encoded image of the whole page; empty on failure.
  std::vector<std::uint8_t> Render(PlanFormat format) const;
  std::vector<std::uint8_t> RenderPng() const { return Render(PlanFormat::Png); }
  // Renders and writes to `path` through a temporary file, replacing an
  // existing file. False on failure.
  bool WriteFile(const std::filesystem::path& path, PlanFormat format) const;

  // By the extension, in any case: .png, .svg, .pdf; nullopt otherwise.
  static std::optional<PlanFormat> FormatOf(const std::filesystem::path& path);

  // Draws the page on `cr` (page units = user units); `placed`, when
  // given, receives the labels drawn.
  void Paint(cairo_t* cr, const PlanPage& page, std::vector<PlacedLabel>* placed = nullptr) const;
  void Paint(cairo_t* cr) const { Paint(cr, ImagePage()); }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float angle_ = 0.0f;
  double minText_ = 0.0;
  std::string name_;
  std::map<int, std::string> runNames_;
  std::string address_;
  std::string dateTime_;
  std::vector<PlanPoint> points_;
};

}  // namespace layout2d
