/*
 * Draws the sun's altitude over the day for a few dates at the report's place, and below it, for
 * each window facing, the times when the sun stands in front. The constructor settles the dates,
 * groups the windows by facing and fits the time axis; Draw only reads these and paints legend,
 * grid, curves and strips downwards from the page cursor. Sun samples are indexed by minute of the
 * day, and everything horizontal goes through the same minute-to-x mapping, so curves and strips
 * line up.
 */
#include "documents/SunPathChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "layout2d/PlanStyle.h"
#include "quantities/ReportMarkdown.h"
#include "quantities/SunPath.h"
#include "quantities/TextFormat.h"

namespace documents {
namespace {

using layout2d::Rgb;
using namespace std::chrono;

// Picked by a day's position in days_, modulo 4, in legend, curves and strips alike, so a day
// keeps its colour throughout. A fifth day would repeat the first colour.
constexpr Rgb kDayColours[] = {{0.85, 0.33, 0.10}, {0.20, 0.60, 0.25}, {0.15, 0.40, 0.80}, {0.50, 0.25, 0.65}};
constexpr double kAxisWidth = 34.0;   // left of the plot: degree labels

// The calendar date in UTC+8 of the instant (days since the Unix epoch, UTC)
// when the sun's apparent longitude reaches `longitude`, searched from a guess.
year_month_day TermDate(double longitude, int year, unsigned month, unsigned day) {
  const double instant = quantities::SolarTerm::Instant(
      longitude, year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}});
  // Adding 8/24 day moves the instant to UTC+8 before the day is cut off: 100.75 (18:00 UTC)
  // becomes 101.08, so day 101. Floor, unlike a plain cast, also rounds down for instants before
  // 1970.
  return year_month_day{sys_days{days{static_cast<int>(std::floor(instant + 8.0 / 24.0))}}};
}

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

}  // namespace

SunPathChart::SunPathChart(const quantities::Report& report) : place_(report.sunlight.place) {
  const int y = report.year;
  days_.push_back({"夏至", TermDate(90.0, y, 6, 21)});
  days_.push_back({"春分", TermDate(0.0, y, 3, 20)});
  for (const quantities::SunlightDay& d : report.sunlight.days)
    if (d.hasVerdict()) days_.push_back({d.label, d.date, d.firstMinute, d.endMinute});  // 大寒, 冬至
  // Maps a whole-degree bearing to its index in facings_, which keeps the order in which facings
  // first appear. The modulo joins both sides of north: 359.6 rounds to 360 and becomes 0, the
  // same key as 0.2.
  std::map<long, size_t> byBearing;
  for (const quantities::WindowSun& w : report.sunlight.windows) {
    const long key = std::lround(w.facing) % 360;
    auto [it, fresh] = byBearing.try_emplace(key, facings_.size());
    if (fresh) facings_.push_back({static_cast<double>(key), {}});
    facings_[it->second].windows.push_back(std::to_string(w.room) + "-" + std::to_string(w.window));
  }
  // The axis holds every day's sunrise and sunset.
  int rise = 24 * 60, set = 0;
  // rise and set start at opposite ends, so the first minute with the sun up replaces both. set is
  // exclusive, one past the last such minute.
  for (const ChartDay& d : days_) {
    const quantities::SunPath path(place_, quantities::SunlightDay::Chosen(d.date));
    const auto& samples = path.samples();
    for (int m = 0; m < static_cast<int>(samples.size()); ++m) {
      if (samples[m].altitude <= 0.0) continue;
      rise = std::min(rise, m);
      set = std::max(set, m + 1);
    }
  }
  // If the sun never rises on these days, set stays below rise and the axis keeps the values it
  // had. Otherwise it widens to whole hours: 290 to 1150 becomes 240 to 1200.
  if (set > rise) {
    firstMinute_ = rise / 60 * 60;
    endMinute_ = std::min(24 * 60, (set + 59) / 60 * 60);
  }
}

// Counts one strip only; Draw turns the page itself when further strips do not fit.
double SunPathChart::KeepHeight() const { return kLegendHeight + kPlotHeight + kAxisHeight + kStripHeight; }

void SunPathChart::Draw(ReportPages& pages) const {
  cairo_t* cr = pages.cairo();
  layout2d::TextPainter& text = pages.text();
  const double x0 = pages.left() + kAxisWidth, x1 = pages.right() - 4.0;
  const double top = pages.y() + kLegendHeight, bottom = top + kPlotHeight;
  const int firstMinute = firstMinute_, endMinute = endMinute_;  // the axis
  // The minute is a double, so the division keeps its fraction. The axis must not be empty, or
  // this would divide by zero.
  auto X = [&](double minute) { return x0 + (minute - firstMinute) / (endMinute - firstMinute) * (x1 - x0); };
  // Cairo's y grows downwards, so altitude is subtracted from the bottom edge: 0° lies on it, 45°
  // halfway up, 90° at the top.
  auto Y = [&](double altitude) { return bottom - altitude / 90.0 * kPlotHeight; };

  // Legend above the plot.
  text.SetFont(8.0, false);
  double lx = x0;
  for (size_t i = 0; i < days_.size(); ++i) {
    SetColour(cr, kDayColours[i % 4]);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, lx, pages.y() + 7.0);
    cairo_line_to(cr, lx + 16.0, pages.y() + 7.0);
    cairo_stroke(cr);
    const std::string label = days_[i].label + " " + std::to_string(static_cast<unsigned>(days_[i].date.month())) + "月" +
                              std::to_string(static_cast<unsigned>(days_[i].date.day())) + "日";
    text.DrawAt(label, {lx + 20.0, pages.y()}, false, layout2d::PlanStyle::kInk);
    lx += 20.0 + text.Measure(label).x + 14.0;
  }
  text.DrawAt("粗线：标准日照时段", {x1, pages.y()}, true, layout2d::PlanStyle::kDimension);

  // Grid: every 15 degrees and every two hours.
  cairo_set_line_width(cr, 0.3);
  for (int a = 0; a <= 90; a += 15) {
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    cairo_move_to(cr, x0, Y(a));
    cairo_line_to(cr, x1, Y(a));
    cairo_stroke(cr);
    text.DrawAt(std::to_string(a) + "°", {x0 - 4.0, Y(a) - 5.5}, true, layout2d::PlanStyle::kDimension);
  }
  // Lines are counted from the start of the axis, so an odd number of hours leaves none at the
  // right edge: from 240 to 1140 the last is at 1080.
  for (int m = firstMinute; m <= endMinute; m += 120) {
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    cairo_move_to(cr, X(m), top);
    cairo_line_to(cr, X(m), bottom);
    cairo_stroke(cr);
    text.DrawCentred(quantities::TextFormat::Clock(m), {X(m), bottom + 8.0}, 0.0, layout2d::PlanStyle::kDimension);
  }
  SetColour(cr, layout2d::PlanStyle::kInk);
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, x0, top, x1 - x0, kPlotHeight);
  cairo_stroke(cr);
  text.DrawCentred("太阳高度角", {pages.left() + 6.0, (top + bottom) / 2}, -M_PI / 2, layout2d::PlanStyle::kInk);
  text.DrawCentred("当地真太阳时", {(x0 + x1) / 2, bottom + 20.0}, 0.0, layout2d::PlanStyle::kInk);

  // The curves, clipped to the plot; the standard bands bold.
  std::vector<quantities::SunPath> paths;
  // One path per day in the order of days_; the curves and the strips both look it up by the day's
  // index.
  for (const ChartDay& d : days_) paths.emplace_back(place_, quantities::SunlightDay::Chosen(d.date));
  cairo_save(cr);
  cairo_rectangle(cr, x0, top, x1 - x0, kPlotHeight);
  cairo_clip(cr);
  for (size_t i = 0; i < days_.size(); ++i) {
    const auto& samples = paths[i].samples();
    // Strokes the minutes from `from` up to but not including `to`, each at its middle. Below -2°
    // the pen lifts, so evening and morning are never joined across the night; the short piece
    // just under the horizon lets the curve reach the bottom edge, where the clip cuts it.
    auto stroke = [&](int from, int to, double width) {
      bool drawing = false;
      for (int m = from; m < to && m < static_cast<int>(samples.size()); ++m) {
        const double alt = samples[m].altitude;
        if (alt < -2.0) {
          drawing = false;
          continue;
        }
        if (drawing) cairo_line_to(cr, X(m + 0.5), Y(alt));
        else cairo_move_to(cr, X(m + 0.5), Y(alt));
        drawing = true;
      }
      SetColour(cr, kDayColours[i % 4]);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    };
    // Half an hour beyond the axis on both sides carries the curve through the plot's edges.
    stroke(std::max(0, firstMinute - 30), endMinute + 30, 1.0);
    // A negative bandFirst means the day has no standard band. The bold stroke comes second, over
    // the thin curve.
    if (days_[i].bandFirst >= 0) stroke(days_[i].bandFirst, days_[i].bandEnd, 2.6);
  }
  // Ends the clip, without which the strips below the plot would not show.
  cairo_restore(cr);

  // One strip per facing: when the sun is in front of those windows. Many
  // facings continue on the next page, under the same time axis.
  pages.Advance(kLegendHeight + kPlotHeight + kAxisHeight);
  for (const Facing& f : facings_) {
    if (!pages.Room(kStripHeight)) pages.Continue();
    const double y = pages.y();
    const std::string compass = quantities::ReportMarkdown::CompassPoint(f.bearing);
    std::string names;
    for (const std::string& w : f.windows) names += (names.empty() ? "" : "、") + w;
    text.SetFont(7.5, false);
    text.SetMaxWidth(x1 - x0);
    text.DrawAt("朝" + compass + " " + std::to_string(static_cast<int>(f.bearing)) + "° 的 " +
                    std::to_string(f.windows.size()) + " 扇窗前方有太阳的时段：窗 " + names,
                {x0, y}, false, layout2d::PlanStyle::kInk);
    text.SetMaxWidth(0);
    const double barTop = y + 11.0, barHeight = 3.0;
    SetColour(cr, {0.94, 0.94, 0.94});
    cairo_rectangle(cr, x0, barTop - 0.5, x1 - x0, days_.size() * (barHeight + 0.6) + 0.5);
    cairo_fill(cr);
    for (size_t i = 0; i < days_.size(); ++i) {
      const auto& samples = paths[i].samples();
      const double by = barTop + i * (barHeight + 0.6);
      SetColour(cr, kDayColours[i % 4]);
      int runStart = -1;
      // Runs one step past the last minute, where front is false by construction, so a run still
      // open at the end of the axis is closed too. Sun in front from 600 through 719 gives one bar
      // from 600 to 720.
      for (int m = firstMinute; m <= endMinute; ++m) {
        bool front = false;
        if (m < endMinute && m < static_cast<int>(samples.size())) {
          // Brings the difference into -180 to 180 so that north is no seam: a sun at 350 and a
          // facing of 10 are 20 degrees apart, not 340.
          const double off = std::remainder(samples[m].bearing - f.bearing, 360.0);
          front = samples[m].altitude > 0.0 && std::abs(off) < 90.0;
        }
        if (front && runStart < 0) runStart = m;
        if (!front && runStart >= 0) {
          cairo_rectangle(cr, X(runStart), by, X(m) - X(runStart), barHeight);
          runStart = -1;
        }
      }
      // Fills all of the day's bars at once; a day may have several, or none.
      cairo_fill(cr);
    }
    pages.Advance(kStripHeight);
  }
}

}  // namespace documents
