/*
 * Keeps one plan between init and destroy: setters and points fill it, draw renders it into image_
 * and fit_, and the getters and save use that stored result. Points added after a draw show only
 * after the next one.
 */
#include "layout2d/LayoutDraw2D.h"

#include "engine/Log.h"
#include "layout2d/PlanFitText.h"

namespace layout2d {

LayoutDraw2D::LayoutDraw2D(std::filesystem::path albumFolder, AlbumClock clock)
    : album_(std::move(albumFolder), std::move(clock)) {}

bool LayoutDraw2D::Started(const char* call) {
  if (plan_) return true;
  engine::Log::Warning(std::string("LayoutDraw2D plug-in: \"") + call + "\" before \"init\" ignored");
  return false;
}

void LayoutDraw2D::init(int width, int height, float angle) {
  // Always a fresh plan: a second init drops the earlier points, settings and picture.
  plan_.emplace();
  plan_->Init(width, height, angle);
  image_.clear();
  fit_.clear();
  warnedPoints_ = false;
}

void LayoutDraw2D::setMinTextSize(float pixels) {
  if (Started("setMinTextSize")) plan_->SetMinText(pixels);
}

void LayoutDraw2D::Set(std::string name, std::string address, std::string dateTime) {
  if (!Started("Set")) return;
  plan_->Set(std::move(name), std::move(address), std::move(dateTime));
}

void LayoutDraw2D::addPoint(std::string name, float x, float y, int groupID) {
  if (!plan_) {
    // One line per plan, not one per point.
    if (!warnedPoints_) Started("addPoint");
    warnedPoints_ = true;
    return;
  }
  plan_->AddPoint(std::move(name), x, y, groupID);
}

void LayoutDraw2D::draw() {
  if (!Started("draw")) return;
  image_ = plan_->RenderPng();
  // Taken after rendering, from the same plan, so text and picture belong together.
  const std::string fit = PlanFitText(*plan_);
  fit_.assign(fit.begin(), fit.end());
}

// An empty image_ marks the fit text as stale, which covers destroy leaving fit_ filled.
bridge::Bytes LayoutDraw2D::getFit() const { return image_.empty() ? bridge::Bytes{} : fit_; }

bridge::Bytes LayoutDraw2D::getBitmap() const { return image_; }

bool LayoutDraw2D::save() {
  if (image_.empty()) {
    engine::Log::Warning("LayoutDraw2D plug-in: \"save\" before \"draw\": nothing to save");
    return false;
  }
  std::optional<std::filesystem::path> saved = album_.Save(image_);
  // A failed save keeps the path of the last good one.
  if (!saved) return false;
  lastSaved_ = std::move(saved);
  return true;
}

void LayoutDraw2D::destroy() {
  plan_.reset();
  image_.clear();
  warnedPoints_ = false;
}

}  // namespace layout2d
