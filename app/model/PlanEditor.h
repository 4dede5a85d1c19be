#pragma once
// Corrections to a measured or reopened plan: a segment's exact length, a
// corner moved, a segment's tool changed, a segment removed, an opening
// added, with undo and redo back to the plan as opened. A plain value over
// PlanSegment records; the layout screen copies the collection in and the
// result back out.
//
// Every edit either applies whole or is refused with a message for the user
// and leaves the plan as it was. The rules:
//
// - SetLength: the segment keeps its start and direction and ends at the
//   new length. The pieces after it on the same straight wall move along
//   with its end; the straight wall beyond the next corner moves parallel to
//   itself with that corner; the wall after that one stretches or shrinks at
//   its first piece to meet it. Angles and the other pieces' lengths stay.
//   Refused when a piece would vanish or turn round (the room inside out).
// - MoveCorner: the corner goes to the new point; each straight wall meeting
//   there keeps its far corner and turns to meet it, its inner vertices
//   keeping their distances from the far corner (openings keep their widths),
//   so only the piece at the moved corner changes length.
// - Remove: an opening becomes the wall it was cut from again, joined with
//   the wall pieces beside it on the same line; any other segment leaves a
//   gap: an open run is cut in two (the second part gets a new group number),
//   a closed run opens there and then starts after the gap.
// - AddOpening: an opening of a width at a distance from the start corner of
//   a straight wall, inside one wall piece, which it splits as a door drawn
//   on a wall does.
// - ChangeTool: within one family only (walls, glass walls and railings;
//   door kinds; windows and French windows).
//
// Points of other runs lying on a moved vertex (a wall shared by two rooms)
// move with it. A chain holding a segment no view can place (coordinates
// that are not numbers or lie absurdly far out, from a damaged file) is not
// edited geometrically: such edits are refused.

#include <string>
#include <vector>

#include "model/PlanSegment.h"

struct EditOutcome {
  bool ok = true;
  std::string message;  // for the user when refused
  static EditOutcome Ok() { return {}; }
  static EditOutcome Refused(std::string why) { return {false, std::move(why)}; }
};

class PlanEditor {
 public:
  static constexpr double kMinLength = 0.01;    // metres
  static constexpr double kMaxLength = 1000.0;  // metres
  static constexpr const char* kTooShortText = "长度过短：至少 0.01 米。";
  static constexpr const char* kTooLongText = "长度过长：最多 1000 米。";
  static constexpr const char* kInsideOutText = "无法按此修改：房间会翻转或墙段会消失，未作修改。";
  static constexpr const char* kNoSegmentText = "请先选择一段墙或门窗。";
  static constexpr const char* kNotACornerText = "请选择一个墙角。";
  static constexpr const char* kOtherFamilyText = "只能换成同类的工具。";
  static constexpr const char* kNotAWallText = "门窗只能加在墙上。";
  static constexpr const char* kOpeningMisplacedText = "门窗超出所选墙段，或与已有门窗重叠。";
  static constexpr const char* kNotAnOpeningText = "请选择门或窗的种类。";
  static constexpr const char* kUnplaceableText = "这一段的坐标无效（文件已损坏），无法修改。";

  explicit PlanEditor(std::vector<PlanSegment> opened = {});

  const std::vector<PlanSegment>& segments() const { return history_[at_]; }
  const std::vector<PlanSegment>& opened() const { return history_.front(); }

  EditOutcome SetLength(int index, double metres);
  EditOutcome MoveCorner(engine::Vector3 corner, engine::Vector3 to);
  EditOutcome ChangeTool(int index, const std::string& toolName);
  EditOutcome Remove(int index);
  EditOutcome AddOpening(int wallIndex, double fromCorner, double width, const std::string& toolName);

  bool CanUndo() const { return at_ > 0; }
  bool CanRedo() const { return at_ + 1 < history_.size(); }
  bool Undo();
  bool Redo();
  // The plan on show differs from the one opened.
  bool edited() const { return segments() != opened(); }

  // The points MoveCorner takes: every corner of every chain, once.
  std::vector<engine::Vector3> Corners() const;
  // Two tools may stand for each other (ChangeTool's families).
  static bool SameFamily(const std::string& a, const std::string& b);

 private:
  EditOutcome Commit(std::vector<PlanSegment> next);
  std::vector<std::vector<PlanSegment>> history_;
  size_t at_ = 0;
};
