#include "layout2d/PlanDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "engine/Log.h"
#include "files/AtomicFile.h"
#include "layout2d/LabelSpace.h"
#include "layout2d/PaperPage.h"
#include "layout2d/PlanLabels.h"
#include "layout2d/PlanMarks.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/PngEncoder.h"
#include "layout2d/PlanSymbols.h"
#include "layout2d/TextPainter.h"
#include "layout2d/TitleBlock.h"

namespace layout2d {

namespace {

constexpr const char* kNoDataText = "暂无测量数据";

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A <title> right after the opening <svg ...> tag, the text escaped.
void InsertSvgTitle(std::vector<std::uint8_t>& svg, const std::string& title) {
  const std::string text(svg.begin(), svg.end());
  const size_t open = text.find("<svg");
  const size_t end = open == std::string::npos ? open : text.find('>', open);
  if (end == std::string::npos) return;
  std::string escaped;
  for (char c : title) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  const std::string element = "\n<title>" + escaped + "</title>";
  svg.insert(svg.begin() + static_cast<std::ptrdiff_t>(end + 1), element.begin(), element.end());
}

bool Check(cairo_status_t status, const char* what) {
  if (status == CAIRO_STATUS_SUCCESS) return true;
  engine::Log::Error(std::string("layout2d: ") + what + ": " + cairo_status_to_string(status));
  return false;
}

}  // namespace

void PlanDrawing::Init(int width, int height, float angle) {
  width_ = std::clamp(width, 1, kMaxSide);
  height_ = std::clamp(height, 1, kMaxSide);
  if (width_ != width || height_ != height)
    engine::Log::Warning("layout2d: plan size " + std::to_string(width) + " x " + std::to_string(height) +
                         " clamped to " + std::to_string(width_) + " x " + std::to_string(height_));
  angle_ = std::isfinite(angle) ? angle : 0.0f;
  if (!std::isfinite(angle)) engine::Log::Warning("layout2d: north angle is not a number; 0 used");
  name_.clear();
  address_.clear();
  dateTime_.clear();
  points_.clear();
}

void PlanDrawing::Set(std::string name, std::string address, std::string dateTime) {
  name_ = std::move(name);
  address_ = std::move(address);
  dateTime_ = std::move(dateTime);
}

bool PlanDrawing::AddPoint(std::string name, float x, float y, int groupID) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    engine::Log::Warning("layout2d: plan point with a non-finite coordinate skipped");
    return false;
  }
  points_.push_back({std::move(name), x, y, groupID});
  return true;
}

PlanBounds PlanDrawing::WallBounds() const {
  PlanBounds bounds;
  for (const PlanPoint& p : points_) bounds.Add({p.x, p.y});
  // Room for the walls, which lie outside a closed run's measured line.
  bounds.Expand(PlanStyle::kWallThickness);
  return bounds;
}

PlanPage PlanDrawing::Paper() const { return PaperPage::For(WallBounds()); }

PageFit PlanDrawing::FitOn(const PlanPage& page) const {
  const PageRect area = PlanStyle(page.width, page.height, page.unit).planArea;
  if (page.scale > 0) return PageFit::AtScale(WallBounds(), area, PaperPage::kPointsPerMetre / page.scale);
  return PageFit(WallBounds(), area);
}

void PlanDrawing::Paint(cairo_t* cr, const PlanPage& page, std::vector<PlacedLabel>* placed) const {
  const PlanStyle style(page.width, page.height, page.unit);
  const PageFit fit = FitOn(page);
  const std::vector<PlanRun> runs = PlanRun::Split(points_);
  for (const PlanRun& run : runs)
    for (const PlanSegment& s : run.segments())
      if (s.kind == engine::ToolKind::Unknown)
        engine::Log::Warning("layout2d: tool '" + s.name + "' is not in the tools catalog; its segment is not drawn");

  cairo_save(cr);
  cairo_set_source_rgb(cr, PlanStyle::kPaper.r, PlanStyle::kPaper.g, PlanStyle::kPaper.b);
  cairo_paint(cr);

  PlanSymbols symbols(cr, fit, style);
  for (const PlanRun& run : runs) symbols.Floor(run);
  for (const PlanRun& run : runs) symbols.Walls(run);
  for (const PlanRun& run : runs) symbols.Openings(run);

  // Labels keep clear of each other, the walls, the north arrow and the title block.
  const double margin = style.unit;
  LabelSpace space({margin, margin, page.width - 2 * margin, page.height - 2 * margin});
  const PageRect& t = style.title;
  space.Take(LabelSpace::Box({t.x + t.w / 2, t.y + t.h / 2}, {1, 0}, t.w / 2, t.h / 2), LabelSpace::Kind::Text);
  const double northRoom = style.northRadius + style.textFont * 1.6;
  space.Take(LabelSpace::Box(style.northCentre, {1, 0}, northRoom, northRoom), LabelSpace::Kind::Text);

  TextPainter text(cr);
  PlanLabels labels(cr, text, fit, style, space);
  for (const PlanRun& run : runs) labels.TakeWallsAndLines(run);
  for (const PlanRun& run : runs) labels.Area(run);
  for (const PlanRun& run : runs) labels.Dimensions(run);
  if (placed) *placed = labels.placed();
  if (labels.leftOut() > 0)
    engine::Log::Info("layout2d: " + std::to_string(labels.leftOut()) +
                      " labels left out: no free place near their segments (the plan is too dense for its page)");

  PlanMarks marks(cr, text, style);
  marks.NorthArrow(angle_);
  if (points_.empty()) {
    text.SetFont(style.textFont, false);
    const PageRect& a = style.planArea;
    text.DrawCentred(kNoDataText, {a.x + a.w / 2, a.y + a.h / 2}, 0.0, PlanStyle::kDimension);
  }
  TitleBlock::Draw(cr, text, style, {name_, address_, dateTime_}, points_.empty() ? nullptr : &fit, page.scale);
  cairo_restore(cr);
}

std::vector<PlacedLabel> PlanDrawing::Labels(const PlanPage& page) const {
  std::vector<PlacedLabel> placed;
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, page, &placed);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return placed;
}

std::vector<std::uint8_t> PlanDrawing::Render(PlanFormat format) const {
  std::vector<std::uint8_t> bytes;
  const PlanPage page = format == PlanFormat::Png ? ImagePage() : Paper();
  const std::string title = TextPainter::Clean(name_.empty() ? TitleBlock::kDrawingTitle : name_);
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case PlanFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
      break;
    case PlanFormat::Svg:
      surface = cairo_svg_surface_create_for_stream(&AppendBytes, &bytes, page.width, page.height);
      break;
    case PlanFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(&AppendBytes, &bytes, page.width, page.height);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
      break;
  }
  if (!Check(cairo_surface_status(surface), "cannot make the drawing surface")) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_t* cr = cairo_create(surface);
  Paint(cr, page);
  bool ok = Check(cairo_status(cr), "drawing the plan failed");
  cairo_destroy(cr);
  if (ok && format == PlanFormat::Png) {
    bytes = PngEncoder::Encode(surface);
    ok = !bytes.empty();
  } else if (ok) {
    cairo_surface_finish(surface);
    ok = Check(cairo_surface_status(surface), "writing the document failed");
  }
  cairo_surface_destroy(surface);
  if (!ok) return {};
  if (format == PlanFormat::Svg) InsertSvgTitle(bytes, title);
  return bytes;
}

bool PlanDrawing::WriteFile(const std::filesystem::path& path, PlanFormat format) const {
  const std::vector<std::uint8_t> bytes = Render(format);
  if (bytes.empty()) return false;
  std::string error;
  if (files::AtomicFile::WriteReplacing(path, bytes, error)) return true;
  engine::Log::Error("layout2d: " + error);
  return false;
}

std::optional<PlanFormat> PlanDrawing::FormatOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return PlanFormat::Png;
  if (ext == ".svg") return PlanFormat::Svg;
  if (ext == ".pdf") return PlanFormat::Pdf;
  return std::nullopt;
}

}  // namespace layout2d
