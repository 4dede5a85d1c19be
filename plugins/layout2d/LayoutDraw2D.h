#pragma once
// Native side of the 2D plan renderer plug-in, Java class
// "com.nimbrel.layout2d.LayoutDraw2D":
//
//   void    init(int width, int height, float angle)  starts a new plan for a
//           view of width x height pixels; angle: the negated north angle in
//           degrees (how the north arrow turns: PlanMarks)
//   void    setMinTextSize(float pixels)  no text of the plan smaller than
//           that many image pixels (what reads on the screen that shows the
//           image; PlanDrawing::SetMinText); init clears it
//   void    Set(String name, String address, String dateTime)
//   void    addPoint(String name, float x, float y, int groupID)  plan metres
//   void    draw()             draws the plan of the points added since init
//   byte[]  getBitmap()        PNG of exactly width x height, as last drawn
//   boolean save()             stores the drawn PNG in the photo album
//   byte[]  getFit()           where plan metres land on the image: the text
//           "x0 y0 scale", the pixel of the plan's origin (from the top left)
//           and pixels per metre (plan y runs up the image); empty until draw
//   void    destroy()          ends the plan; a later init starts a new one
//
// Calls out of order never fail: before init (or after destroy) Set,
// addPoint and draw are ignored with a log line; getBitmap returns an empty
// array and save returns false until draw has run. init clamps its sizes
// (PlanDrawing). A draw after more addPoint calls draws them too.
//
// The album folder is fixed at construction; an empty path makes every save
// fail. Main thread only, like the bridge.

#include <filesystem>
#include <optional>
#include <string>

#include "bridge/Signature.h"
#include "layout2d/AlbumWriter.h"
#include "layout2d/PlanDrawing.h"

namespace layout2d {

class LayoutDraw2D {
 public:
  static constexpr const char* kJavaClass = "com.nimbrel.layout2d.LayoutDraw2D";

  LayoutDraw2D(std::filesystem::path albumFolder, AlbumClock clock);

  void init(int width, int height, float angle);
  void setMinTextSize(float pixels);
  void Set(std::string name, std::string address, std::string dateTime);
  void addPoint(std::string name, float x, float y, int groupID);
  void draw();
  bridge::Bytes getBitmap() const;
  bool save();
  bridge::Bytes getFit() const;
  void destroy();

  // The plan since the last init; null before init and after destroy.
  const PlanDrawing* plan() const { return plan_ ? &*plan_ : nullptr; }
  // Where the last successful save stored the image.
  const std::optional<std::filesystem::path>& lastSaved() const { return lastSaved_; }

 private:
  bool Started(const char* call);

  AlbumWriter album_;
  std::optional<PlanDrawing> plan_;
  bridge::Bytes image_;
  bridge::Bytes fit_;
  std::optional<std::filesystem::path> lastSaved_;
  bool warnedPoints_ = false;
};

}  // namespace layout2d
