/*
 * Paints the panel from top to bottom with Cairo and Pango, then converts the pixels to RGBA bytes
 * for a texture. Draw keeps a running y: DrawText and DrawMap return the height they used, and the
 * next block starts below it. DrawMap takes the planes' shapes from the tracking service's world,
 * but which of them are found comes from the PanelState, so the caller fills that from FoundPlanes
 * first. The surface is kept between drawings, and WritePng saves what it holds.
 */
#include "window/SidePanel.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/KeyBindings.h"
#include "engine/Mathf.h"
#include "tracking/SimulatedTrackingService.h"

namespace window {
namespace {

constexpr double kMargin = 12.0;
constexpr double kConeMetres = 1.5;

// GLib allocates the escaped copy, so it is freed with g_free once it is in the string.
std::string Escape(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(escaped);
  g_free(escaped);
  return out;
}

// Arguments the pattern does not use are ignored; text beyond 127 characters is cut.
std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

// World x-z to panel pixels: +x to the right, +z up, as seen from above.
struct MapFrame {
  // With left 12, minX -2 and scale 50, x = 0 lands on pixel 112. The z axis is flipped, so maxZ
  // lies on the top edge and smaller z values lie below it.
  double left, top, size, minX, maxZ, scale;
  double X(double x) const { return left + (x - minX) * scale; }
  double Y(double z) const { return top + (maxZ - z) * scale; }
};

bool IsFound(const tracking::Plane& plane) { return plane.trackingState == tracking::TrackingState::Tracking; }

}  // namespace

// SimWindow skips a redraw when this returns true, so a new field has to be compared here too, or
// its changes would not show. Floats are compared exactly: the smallest movement counts as a
// change.
bool PanelState::operator==(const PanelState& o) const {
  auto sameSegments = [&] {
    // The sizes must match before the loop may index both lists.
    if (segments.size() != o.segments.size()) return false;
    for (size_t i = 0; i < segments.size(); ++i)
      if (!(segments[i].start == o.segments[i].start && segments[i].end == o.segments[i].end)) return false;
    return true;
  };
  return scene == o.scene && paused == o.paused && scenarioPlaying == o.scenarioPlaying && position == o.position &&
         heading == o.heading && tilt == o.tilt && compassOn == o.compassOn && compassHeading == o.compassHeading &&
         fieldOfView == o.fieldOfView && aspect == o.aspect && message == o.message && sameSegments() &&
         planesFound == o.planesFound;
}

SidePanel::SidePanel(const tracking::SimulatedTrackingService& service) : service_(service) {}

std::vector<bool> SidePanel::FoundPlanes() const {
  std::vector<bool> found;
  for (const tracking::WorldPlane& wp : service_.world().planes) {
    // The service may have no plane for this id, or one that is not in the Tracking state; both
    // count as not found, and the entry is still added so the indexes match the world's planes.
    const tracking::Plane* plane = service_.FindPlane(wp.plane.id);
    found.push_back(plane && IsFound(*plane));
  }
  return found;
}

SidePanel::~SidePanel() {
  if (surface_) cairo_surface_destroy(surface_);
}

// Takes Pango markup, so outside text has to go through Escape first. The text has its top left
// corner at (x, y), uses the context's current colour and wraps at width; the result is its height
// in pixels.
int SidePanel::DrawText(cairo_t* cr, const std::string& markup, double x, double y, double width, int pointSize) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC");
  // An absolute size is in device units, so pointSize means pixels here, whatever the font
  // resolution.
  pango_font_description_set_absolute_size(font, pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  // Breaks between words where it can, and inside a word that is wider than the line.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_markup(layout, markup.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // The layout took its own copy of the description.
  pango_font_description_free(font);
  g_object_unref(layout);
  return h;
}

double SidePanel::DrawMap(cairo_t* cr, const PanelState& state, double top, double size) {
  const tracking::World& world = service_.world();
  // The bounds start at the phone, so it is always inside them, even in a world without planes.
  double minX = state.position.x, maxX = minX, minZ = state.position.z, maxZ = minZ;
  for (const tracking::WorldPlane& wp : world.planes)
    for (const engine::Vector3& v : wp.plane.worldPolygon) {
      minX = std::min<double>(minX, v.x), maxX = std::max<double>(maxX, v.x);
      minZ = std::min<double>(minZ, v.z), maxZ = std::max<double>(maxZ, v.z);
    }
  const double pad = 0.4;
  // The padding also keeps the extent above zero: the phone alone gives 0.8 m each way, so the
  // division below is defined.
  minX -= pad, maxX += pad, minZ -= pad, maxZ += pad;
  // The longer side fills the square. For an extent of 6 x 4 m in 276 pixels the scale is 46, the
  // drawing is 184 pixels high, and spareY is 46.
  const double scale = size / std::max(maxX - minX, maxZ - minZ);
  // Centre the drawing in the square.
  const double spareX = (size - (maxX - minX) * scale) / 2.0, spareY = (size - (maxZ - minZ) * scale) / 2.0;
  MapFrame m{kMargin + spareX, top + spareY, size, minX, maxZ, scale};

  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
  cairo_rectangle(cr, kMargin, top, size, size);
  // The path is kept because the clip on the next line uses the same rectangle.
  cairo_fill_preserve(cr);
  cairo_clip(cr);  // the view cone of a phone by the edge stays on the map

  for (size_t n = 0; n < world.planes.size(); ++n) {
    const tracking::WorldPlane& wp = world.planes[n];
    // A planesFound list shorter than the world's planes leaves the rest drawn as not found.
    const bool found = n < state.planesFound.size() && state.planesFound[n];
    const auto& poly = wp.plane.worldPolygon;
    // Floors and table tops are filled in the world's order, so a later one covers an earlier one.
    // Found planes get the darker colours.
    if (wp.plane.type == tracking::PlaneType::HorizontalUpwardFacing) {
      for (size_t i = 0; i < poly.size(); ++i) {
        if (i == 0) cairo_move_to(cr, m.X(poly[i].x), m.Y(poly[i].z));
        else cairo_line_to(cr, m.X(poly[i].x), m.Y(poly[i].z));
      }
      cairo_close_path(cr);
      if (wp.plane.label == tracking::PlaneLabel::TableTop) cairo_set_source_rgb(cr, found ? 0.72 : 0.88, found ? 0.56 : 0.82, found ? 0.38 : 0.74);
      else cairo_set_source_rgb(cr, found ? 0.86 : 0.93, found ? 0.80 : 0.91, found ? 0.66 : 0.86);
      cairo_fill(cr);
      continue;
    }
    // A wall: its edges along its lowest height are where it stands, so a
    // door's gap shows as a gap.
    float bottom = poly.empty() ? 0.0f : poly[0].y;
    for (const auto& v : poly) bottom = std::min(bottom, v.y);
    cairo_set_line_width(cr, 4.0);
    // Square caps run half the line width past the ends, which closes the corners where walls
    // meet.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_source_rgb(cr, found ? 0.25 : 0.70, found ? 0.25 : 0.70, found ? 0.28 : 0.72);
    for (size_t i = 0; i < poly.size(); ++i) {
      const engine::Vector3& a = poly[i];
      const engine::Vector3& b = poly[(i + 1) % poly.size()];
      // Both ends must lie within 1 cm of the lowest height. A plain rectangular wall of heights
      // 0, 0, 2.5, 2.5 therefore draws one edge, its foot.
      if (std::abs(a.y - bottom) < 0.01f && std::abs(b.y - bottom) < 0.01f) {
        cairo_move_to(cr, m.X(a.x), m.Y(a.z));
        cairo_line_to(cr, m.X(b.x), m.Y(b.z));
        cairo_stroke(cr);
      }
    }
  }

  // Measured segments.
  cairo_set_source_rgb(cr, 0.92, 0.45, 0.05);
  cairo_set_line_width(cr, 2.5);
  for (const MapSegment& s : state.segments) {
    cairo_move_to(cr, m.X(s.start.x), m.Y(s.start.z));
    cairo_line_to(cr, m.X(s.end.x), m.Y(s.end.z));
    cairo_stroke(cr);
    for (const engine::Vector3& p : {s.start, s.end}) {
      // The stroke emptied the path, so the arc starts without a line leading to it.
      cairo_arc(cr, m.X(p.x), m.Y(p.z), 3.0, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }

  // The phone and what its camera sees (the horizontal field of view).
  const double halfH = std::atan(std::tan(state.fieldOfView * engine::Mathf::Deg2Rad / 2.0) * state.aspect);
  const double h = state.heading * engine::Mathf::Deg2Rad;
  const double px = m.X(state.position.x), py = m.Y(state.position.z), r = kConeMetres * scale;
  cairo_move_to(cr, px, py);
  // Heading h points along (sin h, cos h) in x-z, i.e. (sin h, -cos h) on the panel.
  cairo_line_to(cr, px + r * std::sin(h - halfH), py - r * std::cos(h - halfH));
  cairo_line_to(cr, px + r * std::sin(h + halfH), py - r * std::cos(h + halfH));
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.15, 0.45, 0.95, 0.28);
  cairo_fill(cr);
  cairo_arc(cr, px, py, 6.0, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.10, 0.35, 0.90);
  // Keeps the circle for the white outline stroked below.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  // North, from the world's compass heading of +z.
  const double north = -world.trueHeading * engine::Mathf::Deg2Rad;
  const double nx = kMargin + size - 30, ny = top + 36;
  cairo_set_source_rgb(cr, 0.75, 0.12, 0.12);
  cairo_set_line_width(cr, 2.0);
  cairo_move_to(cr, nx - 12 * std::sin(north), ny + 12 * std::cos(north));
  cairo_line_to(cr, nx + 12 * std::sin(north), ny - 12 * std::cos(north));
  cairo_stroke(cr);
  cairo_arc(cr, nx + 12 * std::sin(north), ny - 12 * std::cos(north), 3.0, 0, 2 * M_PI);
  cairo_fill(cr);
  // The letter sits just past the tip, centred on the arrow's line, so it stays
  // on the map whichever way north points.
  DrawText(cr, "<b>N</b>", nx + 22 * std::sin(north) - 4, ny - 22 * std::cos(north) - 7, 20, 10);

  // A one-metre scale bar.
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr, 1.5);
  const double bx = kMargin + 8, by = top + size - 10;
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx + scale, by);
  cairo_stroke(cr);
  DrawText(cr, "1 m", bx + scale + 4, by - 8, 40, 10);

  // Drops the clip along with the colours and line settings.
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  cairo_set_line_width(cr, 1.0);
  // The half pixel puts the one-pixel line on pixel centres, so it is not smeared over two.
  cairo_rectangle(cr, kMargin + 0.5, top + 0.5, size - 1, size - 1);
  cairo_stroke(cr);
  return size;
}

void SidePanel::Draw(const PanelState& state, int height) {
  height = std::max(height, 1);
  // The width is fixed, so a new height is the one reason to replace the surface.
  if (!surface_ || height != height_) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height);
    height_ = height;
  }
  cairo_t* cr = cairo_create(surface_);
  cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
  // Covers the previous drawing on the reused surface.
  cairo_paint(cr);

  const double width = kWidth - 2 * kMargin;
  double y = kMargin;
  cairo_set_source_rgb(cr, 1, 1, 1);
  y += DrawText(cr, "<b>Halvorn</b>  simulated phone", kMargin, y, width, 16) + 4;
  std::string status = "Scene <b>" + Escape(state.scene.empty() ? "-" : state.scene) + "</b>";
  if (state.scenarioPlaying) status += "   <span foreground='#ffd76e'>scenario playing</span>";
  if (state.paused) status += "   <span foreground='#ff9c6e'>app paused (P resumes)</span>";
  cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
  y += DrawText(cr, status, kMargin, y, width, 12) + 8;

  const engine::Vector3 p = state.position;
  std::string where = "Position  " + Format("x %.2f   y %.2f   z %.2f m", p.x, p.y, p.z) + "\n" +
                      Format("Heading  %.0f°    tilt %.0f° ", state.heading, std::abs(state.tilt)) +
                      (state.tilt >= 0 ? "down" : "up") + "\nCompass  " +
                      (state.compassOn ? Format("%.0f°", state.compassHeading) : std::string("off"));
  cairo_set_source_rgb(cr, 1, 1, 1);
  y += DrawText(cr, Escape(where), kMargin, y, width, 13) + 8;

  // Holds back 330 pixels for the keys and the message. With y at 130, a height of 640 gives a map
  // of 180, and 900 gives the full 276; it does not go below 80.
  const double mapSize = std::min(width, std::max(80.0, height - y - 330.0));
  y += DrawMap(cr, state, y, mapSize) + 10;

  std::string keys;
  for (const controls::LegendLine& line : controls::Legend())
    keys += "<b>" + Escape(std::string(line.keys)) + "</b>  " + Escape(std::string(line.action)) + "\n";
  // A trailing newline would add an empty line to the measured height.
  keys.pop_back();
  cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
  y += DrawText(cr, keys, kMargin, y, width, 12) + 10;

  if (!state.message.empty()) {
    cairo_set_source_rgb(cr, 0.55, 0.9, 0.6);
    DrawText(cr, Escape(state.message), kMargin, y, width, 12);
  }
  cairo_destroy(cr);
  // Cairo must finish pending drawing before its pixels are read directly.
  cairo_surface_flush(surface_);

  // Cairo keeps native-endian premultiplied ARGB words; the panel is opaque.
  rgba_.resize(static_cast<size_t>(kWidth) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int row = 0; row < height; ++row) {
    // Cairo's rows may be padded, so the source steps by stride and the destination by exactly
    // kWidth * 4.
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(row) * stride);
    std::uint8_t* dst = rgba_.data() + static_cast<size_t>(row) * kWidth * 4;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t argb = src[x];
      // Shifting whole words works for either byte order: 0xFF336699 gives the bytes 33, 66, 99
      // and then 255.
      dst[4 * x + 0] = static_cast<std::uint8_t>(argb >> 16);
      dst[4 * x + 1] = static_cast<std::uint8_t>(argb >> 8);
      dst[4 * x + 2] = static_cast<std::uint8_t>(argb);
      dst[4 * x + 3] = 255;
    }
  }
}

bool SidePanel::WritePng(const std::string& path) const {
  // Before the first Draw there is no surface, and the result is false.
  return surface_ && cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace window
