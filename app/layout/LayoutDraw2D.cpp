#include "layout/LayoutDraw2D.h"

#include "common/Dialog.h"
#include "device/LocalClock.h"
#include "storage/MeasuringDraft.h"
#include "device/Phone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Texture2D.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "model/PlaceableRuns.h"
#include "storage/LayoutWriter.h"
#include "ui/Canvas.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"

using Halvorn::Global;

namespace {

LocalDateTime LocalNow() {
  const device::LocalClock clock = device::LocalClock::Phone();
  return LocalDateTime::From(clock.ToLocal(clock.Now()));
}

// The phone's time now, or the first later second whose layout file name
// is still free in `folder`: two edits saved within one second are two
// layouts, not one file kept and one edit lost.
LocalDateTime FreeSecondFrom(const std::filesystem::path& folder) {
  const device::LocalClock clock = device::LocalClock::Phone();
  std::chrono::local_seconds t = clock.ToLocal(clock.Now());
  for (int tries = 0; tries < 60 && !folder.empty(); ++tries, t += std::chrono::seconds{1}) {
    std::error_code ec;
    if (!std::filesystem::exists(folder / LayoutWriter::FileName(LocalDateTime::From(t)), ec)) break;
  }
  return LocalDateTime::From(t);
}

}  // namespace

template <class F>
bool LayoutDraw2D::Renderer(const char* what, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    // One flag covers all steps of this view, and refresh sets it too for an undecodable image, so
    // a failure that follows from an earlier one adds no second log line.
    if (!failed_) engine::Log::Error(std::string("LayoutDraw2D: ") + what + " failed: " + e.what());
    failed_ = true;
    return false;
  }
}

std::vector<Point> LayoutDraw2D::PlanPoints() {
  // The renderer cuts runs where the group number changes, so a piece of a
  // run cut at a left-out segment gets a number of its own: one that differs
  // from the piece before it and from the run after it.
  const std::vector<std::vector<Line*>> runs = Halvorn::PlaceableRuns(Global::linesManager, "LayoutDraw2D");
  std::vector<Point> points;
  int previousSent = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    std::vector<Point> run = LinesManager::BuildPoints(runs[i]);
    int sent = runs[i].front()->groupID;
    // Two neighbouring runs with the same group number are pieces of one cut run. Example: runs
    // numbered 1, 1, 2 are sent as 1, 3, 2, because the second piece counts up from 1 and skips 2,
    // the number of the run after it. A number may come back later in the list; only neighbours
    // have to differ.
    if (i > 0 && runs[i - 1].front()->groupID == sent) {
      const int next = i + 1 < runs.size() ? runs[i + 1].front()->groupID : previousSent;
      sent = previousSent;
      do {
        sent = static_cast<int>(static_cast<unsigned>(sent) + 1u);  // wraps past INT_MAX
      } while (sent == previousSent || sent == next);
      for (Point& p : run) p.groupID = sent;
    }
    previousSent = sent;
    points.insert(points.end(), run.begin(), run.end());
  }
  return points;
}

void LayoutDraw2D::GetAndroidJavaObject() { obj = bridge::JavaObject(kRendererClass); }

void LayoutDraw2D::setData(const std::vector<Point>& points) {
  for (const Point& p : points) obj.Call("addPoint", p.name, p.x, p.y, p.groupID);
}

void LayoutDraw2D::draw() { obj.Call("draw"); }

void LayoutDraw2D::Start() {
  // Start and init both make the renderer when it is still empty, so it does not matter which runs
  // first, and a later screen reuses the instance.
  if (!obj) Renderer("making the renderer", [] { GetAndroidJavaObject(); });
  bDraw = false;
}

void LayoutDraw2D::Set(const std::string& name, const std::string& address, float longitude, float latitude,
                       const std::string& dateTime) {
  _name = name;
  _address = address;
  _longitude = longitude;
  _latitude = latitude;
  _dateTime = dateTime;
  init();
}

void LayoutDraw2D::init() {
  if (!obj) Renderer("making the renderer", [] { GetAndroidJavaObject(); });
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  const ui::Rect rect = view ? view->rect() : ui::Rect{};
  imageWidth_ = static_cast<int>(rect.width);
  imageHeight_ = static_cast<int>(rect.height);
  InitRenderer();
  if (Global::bLoadFromLocal && !bEdited && saveBotton) saveBotton->SetActive(false);
  if (exportButton) exportButton->SetActive(Global::bLoadFromLocal && !bEdited);
  bInit = true;
}

bool LayoutDraw2D::InitRenderer() {
  if (!Renderer("init", [&] { obj.Call("init", imageWidth_, imageHeight_, -Global::northAngle); })) return false;
  const float least = ReadableTextPixels();
  if (least <= 0.0f) return true;
  try {
    obj.Call("setMinTextSize", least);
  } catch (const std::exception& e) {
    // The plan is drawn all the same, in the renderer's own sizes.
    if (!warnedTextFloor_) engine::Log::Warning(std::string("LayoutDraw2D: setMinTextSize failed: ") + e.what());
    warnedTextFloor_ = true;
  }
  return true;
}

float LayoutDraw2D::ReadableTextPixels() const {
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  if (!view) return 0.0f;
  // The image has the view's size in UI pixels, shown over `shown` screen pixels.
  const float width = view->rect().width, shown = view->screenRect().width;
  if (!(width > 0.0f) || !(shown > 0.0f)) return 0.0f;
  const float ppp = runtime().screen().pixelsPerPoint;
  const float screenPixels = kReadablePoints * (ppp > 0.0f ? ppp : ui::Canvas::kReferencePixelsPerPoint);
  return screenPixels * width / shown;
}

void LayoutDraw2D::Update() {
  if (bDraw || !bInit) return;
  if (_dateTime.empty()) {
    now = LocalNow();
    _dateTime = LayoutWriter::TimeText(*now);
  }
  // Drawn once per screen, even when a call fails: no endless retries, and
  // the view leaves the per-frame walk.
  bDraw = true;
  SetUpdateStep(false);
  DrawPlan();
}

void LayoutDraw2D::DrawPlan() {
  fit_.reset();
  const std::vector<Point> points = PlanPoints();
  const bool drawn = Renderer("drawing", [&] {
    obj.Call("Set", _name, _address, _dateTime);
    setData(points);
    draw();
  });
  if (drawn) {
    refresh();
    ReadFit();
  }
}

void LayoutDraw2D::Redraw() {
  if (!bDraw || failed_) return;
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  const ui::Rect rect = view ? view->rect() : ui::Rect{};
  imageWidth_ = static_cast<int>(rect.width);
  imageHeight_ = static_cast<int>(rect.height);
  if (!InitRenderer()) return;
  DrawPlan();
}

void LayoutDraw2D::Edited(bool edited) {
  if (edited) bSaved = false;
  editFiled_ = false;
  bEdited = edited;
  Redraw();
  ShowSaveButton();
}

void LayoutDraw2D::ReadFit() {
  bridge::Bytes bytes;
  if (!Renderer("getFit", [&] { bytes = obj.CallBytes("getFit"); })) return;
  const std::string text(bytes.begin(), bytes.end());
  const size_t a = text.find(' '), b = a == std::string::npos ? a : text.find(' ', a + 1);
  if (b == std::string::npos) return;
  const std::optional<double> x0 = engine::ParseDouble(std::string_view(text).substr(0, a));
  const std::optional<double> y0 = engine::ParseDouble(std::string_view(text).substr(a + 1, b - a - 1));
  const std::optional<double> scale = engine::ParseDouble(std::string_view(text).substr(b + 1));
  if (x0 && y0 && scale && *scale > 0.0) fit_ = Fit{*x0, *y0, *scale};
}

ui::Rect LayoutDraw2D::ShownPart() const {
  const ui::RawImage* target = image ? image : gameObject()->GetComponent<ui::RawImage>();
  const ui::Rect uv = target ? target->uvRect : ui::Rect{0.0f, 0.0f, 1.0f, 1.0f};
  return uv.width > 0.0f && uv.height > 0.0f ? uv : ui::Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

// Image pixels (u right, v down from the top) and the screen meet through
// the part of the image the view shows (ShownPart, lower left origin).
std::optional<engine::Vector2> LayoutDraw2D::PlanToScreen(engine::Vector2 plan) const {
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  if (!fit_ || !view || imageWidth_ <= 0 || imageHeight_ <= 0) return std::nullopt;
  const ui::Rect screen = view->screenRect();
  const ui::Rect uv = ShownPart();
  const double u = fit_->x0 + plan.x * fit_->scale, v = fit_->y0 - plan.y * fit_->scale;
  const double fu = u / imageWidth_, fv = 1.0 - v / imageHeight_;
  return engine::Vector2{static_cast<float>(screen.x + (fu - uv.x) / uv.width * screen.width),
                         static_cast<float>(screen.y + (fv - uv.y) / uv.height * screen.height)};
}

std::optional<engine::Vector2> LayoutDraw2D::ScreenToPlan(engine::Vector2 p) const {
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  if (!fit_ || !view || imageWidth_ <= 0 || imageHeight_ <= 0) return std::nullopt;
  const ui::Rect screen = view->screenRect();
  if (screen.width <= 0.0f || screen.height <= 0.0f) return std::nullopt;
  const ui::Rect uv = ShownPart();
  const double fu = uv.x + (p.x - screen.x) / screen.width * uv.width;
  const double fv = uv.y + (p.y - screen.y) / screen.height * uv.height;
  const double u = fu * imageWidth_, v = (1.0 - fv) * imageHeight_;
  return engine::Vector2{static_cast<float>((u - fit_->x0) / fit_->scale),
                         static_cast<float>((fit_->y0 - v) / fit_->scale)};
}

float LayoutDraw2D::ScreenPixelsPerMetre() const {
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  if (!fit_ || !view || imageWidth_ <= 0) return 0.0f;
  return static_cast<float>(fit_->scale * view->screenRect().width / imageWidth_ / ShownPart().width);
}

void LayoutDraw2D::refresh() {
  bridge::Bytes png;
  if (!Renderer("getBitmap", [&] { png = obj.CallBytes("getBitmap"); })) return;
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Decode(png);
  if (!texture) {
    if (!failed_) engine::Log::Error("LayoutDraw2D: the renderer's image could not be decoded");
    failed_ = true;
    return;
  }
  ui::RawImage* target = image ? image : gameObject()->GetComponent<ui::RawImage>();
  if (target) target->SetTexture(std::move(texture));
}

void LayoutDraw2D::save() {
  if (!bSaved && bEdited && !editFiled_ && (Global::bLoadFromLocal || savedOnce_)) {
    // An edit is a new layout: named and dated by this save, drawn with that
    // date. (A retry after a failed image keeps the file already written.)
    now = FreeSecondFrom(device::Phone::HasCurrent() ? device::Phone::Current().persistentDataPath()
                                                     : std::filesystem::path{});
    _dateTime = LayoutWriter::TimeText(*now);
    Redraw();
  }
  if (!bSaved) {
    bool stored = false;
    Renderer("save", [&] { stored = obj.CallBool("save"); });
    // The layout file is written whatever became of the image; a save counts
    // as done only when both are stored, so a failed layout file keeps the
    // button for another try.
    const bool fileStored = SaveDataToLocal();
    if (fileStored) {
      // The segments are in a layout file now: the draft kept of them goes.
      MeasuringDraft::Remove(device::Phone::Current().persistentDataPath());
      Global::bUnsavedSegments = false;
    }
    stored = stored && fileStored;
    bSaved = stored;
    if (fileStored) {
      savedOnce_ = true;
      editFiled_ = bEdited;
    }
    if (stored) bEdited = false;
    engine::Transform* parent = transform()->parent();
    engine::GameObject* go = parent ? ui::OpenScreen(dialog, *parent) : nullptr;
    if (Dialog* d = go ? go->GetComponent<Dialog>() : nullptr)
      d->Show(stored ? kSavedText : kSaveFailedText, "提示信息", Dialog::MB_OK);
  }
  ShowSaveButton();
}

void LayoutDraw2D::ShowSaveButton() {
  const bool savable = (!Global::bLoadFromLocal || bEdited) && !bSaved;
  if (saveBotton) saveBotton->SetActive(savable);
  if (exportButton) exportButton->SetActive(!savable);
}

void LayoutDraw2D::SaveImage() {
  if (!bDraw) return;  // nothing drawn yet to store
  bool stored = false;
  Renderer("save", [&] { stored = obj.CallBool("save"); });
  engine::Transform* parent = transform()->parent();
  engine::GameObject* go = parent ? ui::OpenScreen(dialog, *parent) : nullptr;
  if (Dialog* d = go ? go->GetComponent<Dialog>() : nullptr)
    d->Show(stored ? kSavedText : kSaveFailedText, "提示信息", Dialog::MB_OK);
}

bool LayoutDraw2D::SaveDataToLocal() {
  if (!now) {
    engine::Log::Warning("LayoutDraw2D: the plan has not been drawn yet; no layout file written");
    return false;
  }
  const std::filesystem::path folder =
      device::Phone::HasCurrent() ? device::Phone::Current().persistentDataPath() : std::filesystem::path{};
  if (folder.empty()) {
    engine::Log::Error("LayoutDraw2D: no data folder; layout file not written");
    return false;
  }
  return LayoutWriter::SaveDataToLocal(folder, _name, _address, *now, Global::northAngle, _longitude, _latitude,
                                       Global::linesManager) != LayoutWriter::Result::kFailed;
}

void LayoutDraw2D::OnDestroy() {
  bSaved = false;
  // Only the renderer's own state is ended here; `obj` keeps the instance for the next screen,
  // whose init call sets it up again.
  if (obj) Renderer("destroy", [] { obj.Call("destroy"); });
}
