#pragma once
// The 2D view of the layout screen: feeds the 2D plan renderer plug-in
// ("com.nimbrel.layout2d.LayoutDraw2D", reached through the bridge only),
// shows the plan image it returns, and serves the save button (plan image to
// the photo album, layout file to the data folder).
//
// Calls on the renderer per layout screen: "init" (from Set), then in the
// first frame step while the view is shown "Set", one "addPoint" per plan
// point, "draw" and "getBitmap"; "save" per save; "destroy" when the view is
// destroyed. The renderer instance (`obj`) is made once per process.
//
// A renderer call that fails (missing plug-in, rejected call) is logged once;
// the view then stays without an image and the drawing is not retried on
// this screen.
//
// An edited plan (the plan editor on this view) is drawn again at once with
// Redraw, and may be saved again: each save of an edit writes a new layout
// file named by the time of that save (a stored layout is never replaced)
// and a new plan image. The renderer's "getFit" tells where plan metres land
// on the image, which PlanToScreen and ScreenToPlan turn into screen pixels.
//
// After each "init" the renderer gets "setMinTextSize": kReadablePoints in
// the image's pixels as the view shows it on this screen, so that the
// plan's labels read on a phone before any zoom. A renderer without that
// call draws its own sizes (logged once).

#include <optional>
#include <string>
#include <vector>

#include "bridge/JavaObject.h"
#include "engine/Vector2.h"
#include "engine/Component.h"
#include "engine/Template.h"
#include "model/Point.h"
#include "storage/LocalDateTime.h"
#include "ui/Rect.h"

namespace engine {
class GameObject;
}
namespace ui {
class RawImage;
}

class LayoutDraw2D : public engine::Component {
 public:
  static constexpr const char* kRendererClass = "com.nimbrel.layout2d.LayoutDraw2D";
  static constexpr const char* kSavedText = "文件成功保存至系统相簿！";
  static constexpr const char* kSaveFailedText = "文件保存失败！";
  // The least text size on the plan as shown, in points (a browser's CSS pixels, Android's dp).
  static constexpr float kReadablePoints = 12.0f;

  engine::Template dialog;                  // message dialog for the save outcome
  engine::GameObject* saveBotton = nullptr;  // the save button
  // Scene-set: stores the plan image in the album again without writing a
  // layout file; shown wherever the save button is not (a reopened layout,
  // or one saved already).
  engine::GameObject* exportButton = nullptr;
  static inline bridge::JavaObject obj;     // the renderer, made on first need

  std::string _name;
  std::string _address;
  std::string _dateTime;  // empty for a layout just measured
  float _latitude = 30.460993f;
  float _longitude = 114.40957f;
  std::optional<LocalDateTime> now;  // creation time of a new layout
  bool bSaved = false;
  bool bDraw = false;
  bool bInit = false;
  // The segments changed since the plan was opened or last saved.
  bool bEdited = false;

  // The view's raw image showing the plan (scene-set; the object's own when unset).
  ui::RawImage* image = nullptr;

  void Set(const std::string& name, const std::string& address, float longitude, float latitude,
           const std::string& dateTime);
  void init();
  void save();
  // The export button: the plan image to the album, its outcome in a
  // dialog; the layout file is left alone.
  void SaveImage();
  // Writes the layout file; false when it could not be written (a file
  // already there from an earlier save counts as written).
  bool SaveDataToLocal();

  // The plan points of every run of the shared collection, run by run,
  // without the segments no view can place (Halvorn::PlaceableRuns).
  static std::vector<Point> PlanPoints();
  static void GetAndroidJavaObject();
  static void setData(const std::vector<Point>& points);
  static void draw();
  void refresh();

  // Draws the current segments again now (after an edit).
  void Redraw();
  // Redraws the plan and marks it edited (savable again as a new layout)
  // or back as it was opened.
  void Edited(bool edited = true);
  // Where a plan point (x, world z) is on the screen, in pixels from the
  // lower left, and back, through the part of the image shown (a zoomed
  // plan: PlanZoom); nullopt before a drawing placed the plan.
  std::optional<engine::Vector2> PlanToScreen(engine::Vector2 plan) const;
  std::optional<engine::Vector2> ScreenToPlan(engine::Vector2 screen) const;
  // Screen pixels per plan metre; 0 before a drawing placed the plan.
  float ScreenPixelsPerMetre() const;
  // kReadablePoints in image pixels of the plan at its size on the screen,
  // unzoomed; a screen that does not give its pixels per point counts as
  // the UI's reference phone. 0 while the view has no size.
  float ReadableTextPixels() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The part of the plan image the view shows (the image's uvRect).
  ui::Rect ShownPart() const;
  // Runs one renderer step; on failure logs the first failure of this view
  // and returns false.
  template <class F>
  bool Renderer(const char* what, F&& call);
  void ShowSaveButton();
  // "init" for an image of imageWidth_ x imageHeight_, then its text floor.
  bool InitRenderer();
  void DrawPlan();
  void ReadFit();
  bool failed_ = false;
  static inline bool warnedTextFloor_ = false;  // the renderer lacks "setMinTextSize"
  bool savedOnce_ = false;  // a layout file of this screen is stored
  bool editFiled_ = false;  // the edit on show is in a layout file already
  struct Fit {
    double x0, y0, scale;  // image pixels (top left origin) of the plan origin; pixels per metre
  };
  std::optional<Fit> fit_;
  int imageWidth_ = 0, imageHeight_ = 0;
};
