/*
 * Read copies the collection into a plan value; Write makes the collection match one. Write first
 * trims the tail until the collection is no longer than the plan, then walks the plan by index,
 * reusing or adding a segment at each place.
 */
#include "model/PlanLines.h"

#include "engine/GameObject.h"
#include "model/LinesManager.h"

std::vector<PlanSegment> PlanLines::Read(const LinesManager& lines) {
  std::vector<PlanSegment> plan;
  for (int i = 0; i < lines.Count(); ++i) {
    const Line* l = lines.Get(i);
    plan.push_back({l->toolName, l->groupID, l->GetStart(), l->GetEnd()});
  }
  return plan;
}

void PlanLines::Write(const std::vector<PlanSegment>& plan, LinesManager& lines) {
  const int count = static_cast<int>(plan.size());
  while (lines.Count() > count) {
    Line* gone = lines.Get(lines.Count() - 1);
    lines.RemoveAt(lines.Count() - 1);
    if (gone->hasMarkers()) gone->gameObject()->SetActive(false);
  }
  for (int i = 0; i < count; ++i) {
    const PlanSegment& s = plan[i];
    Line* line = lines.Get(i);
    if (!line) {
      // Held by pointer, so the addresses given to the collection stay valid when made_ grows.
      made_.push_back(std::make_unique<Line>());
      line = made_.back().get();
      line->groupID = s.groupID;
      lines.Add(line);
    }
    // Compared before the setters below overwrite the old values; an unchanged segment skips the
    // redraw.
    const bool moved = line->GetStart() != s.start || line->GetEnd() != s.end;
    const bool renamed = line->toolName != s.toolName;
    line->toolName = s.toolName;
    line->groupID = s.groupID;
    line->SetStart(s.start);
    line->SetEnd(s.end);
    line->bEnd = true;
    if (line->hasMarkers() && (moved || renamed)) {
      line->gameObject()->SetActive(true);
      line->Finished();
    }
  }
}
