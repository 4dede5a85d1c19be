#include "Demo.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Template.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "scenes/SegmentTemplate.h"

namespace cli {
namespace {

using engine::Vector3;
using Halvorn::Global;

// Lays runs of segments the way the measuring screen does: a tap fixes a
// point, the open segment's end follows the aim point each frame, and OK
// ends the run, splitting the segment that the last one lies on.
class SampleSurveyor {
 public:
  explicit SampleSurveyor(engine::Runtime& rt) : rt_(rt), root_(rt.CreateObject("Measuring")) {}

  void Tap(const std::string& tool, Vector3 p) {
    AimAt(p);
    if (!line_) line_ = MakeSegment(tool);
    if (line_->Set(p)) {
      Global::linesManager.Add(line_);
      line_ = MakeSegment(tool);
      line_->Set(p);
    }
  }

  // The aim point moves; the open segment's end follows it for a few frames.
  void AimAt(Vector3 p) {
    if (line_) line_->SetEnd(p);
    rt_.RunFrames(3);
  }

  void Ok() {
    if (!line_) return;
    line_->Ok();
    Line* parentLine = nullptr;
    int parentLineIndex = 0;
    const std::vector<Point3D> pieces = Global::linesManager.Insert(*line_, parentLine, parentLineIndex);
    if (!pieces.empty()) {
      const int group = parentLine->groupID;
      rt_.Destroy(parentLine->gameObject());
      Global::linesManager.RemoveAt(parentLineIndex);
      for (size_t k = 0; k + 1 < pieces.size(); k += 2) {
        Line* piece = MakeSegment(pieces[k].name);
        piece->Set(pieces[k].v);
        piece->Set(pieces[k + 1].v);
        piece->groupID = group;
        Global::linesManager.Insert(parentLineIndex + static_cast<int>(k / 2), piece);
      }
      rt_.Destroy(line_->gameObject());
    } else {
      Global::linesManager.Add(line_);
      Global::linesManager.UpdateGroupID();
    }
    line_ = nullptr;
    rt_.RunFrames(1);
  }

 private:
  Line* MakeSegment(const std::string& tool) {
    engine::GameObject* go = engine::Instantiate(scenes::SegmentTemplate(), root_->transform());
    Line* line = go->GetComponent<Line>();
    line->toolName = tool;
    return line;
  }

  engine::Runtime& rt_;
  engine::GameObject* root_;
  Line* line_ = nullptr;
};

std::string Fmt(const char* pattern, double a, double b = 0, double c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

// Terminal columns of a UTF-8 string: CJK characters take two.
int DisplayWidth(const std::string& s) {
  int width = 0;
  for (unsigned char c : s) {
    if (c < 0x80) width += 1;
    else if (c >= 0xE0) width += 2;  // lead byte of a three- or four-byte character
  }
  return width;
}

std::string Xyz(Vector3 v) { return Fmt("(%.2f, %.2f, %.2f)", v.x, v.y, v.z); }

void PrintSegments(std::ostream& out) {
  const LinesManager& lm = Global::linesManager;
  out << "Segments (" << lm.Count() << ")\n";
  out << "  #  tool        group  start                 end                   length\n";
  for (int i = 0; i < lm.Count(); ++i) {
    const Line* l = lm.Get(i);
    char row[256];
    std::snprintf(row, sizeof row, "%3d  %s%*s %5d  %-20s  %-20s  %6.2f m\n", i, l->toolName.c_str(),
                  std::max(0, 10 - DisplayWidth(l->toolName)), "", l->groupID, Xyz(l->GetStart()).c_str(),
                  Xyz(l->GetEnd()).c_str(), static_cast<double>(l->Length()));
    out << row;
  }
}

void PrintPlanPoints(std::ostream& out) {
  auto& groups = Global::linesManager.BuildGroupList();
  out << "Plan points per group (x, z; last end first)\n";
  for (const auto& group : groups) {
    out << "  group " << group.front()->groupID << ":";
    for (const Point& p : LinesManager::BuildPoints(group)) out << " " << p.name << Fmt("(%.2f, %.2f)", p.x, p.y);
    out << "\n";
  }
}

}  // namespace

int RunDemo(std::ostream& out) {
  engine::Runtime rt;
  Global::linesManager.Clear();
  Global::DEFINE_Y_VALUE = 0.0f;
  SampleSurveyor surveyor(rt);

  out << "Laying a 4 m x 3 m room of walls, then a 1 m door on the first wall.\n\n";
  const Vector3 corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}};
  for (const Vector3& c : corners) surveyor.Tap("墙", c);
  surveyor.AimAt(corners[0]);  // back to the first corner
  surveyor.Ok();               // closes the run

  surveyor.Tap("单开门", {1.5f, 0, 0});
  surveyor.AimAt({2.5f, 0, 0});
  surveyor.Ok();  // the door lies on the first wall: the wall is split around it

  PrintSegments(out);
  out << "\n";
  PrintPlanPoints(out);
  Global::linesManager.Clear();
  return 0;
}

}  // namespace cli
