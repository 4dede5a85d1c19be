#pragma once
// What has been measured on the measuring screen, as plain values: the
// collected segments in collection order, the open segment's start (a run
// in progress), the group counter and where the current run began. The
// measuring controller takes one before every step it can take back, and
// the draft kept in the data folder is one of these.

#include <optional>
#include <string>
#include <vector>

#include "engine/Vector3.h"

struct SegmentRecord {
  std::string toolName;
  int groupID = -1;
  engine::Vector3 start;
  engine::Vector3 end;  // unused for the open segment, whose end follows the point
  bool operator==(const SegmentRecord&) const = default;
};

struct MeasuringState {
  std::vector<SegmentRecord> segments;
  std::optional<SegmentRecord> open;
  int groupCounter = 0;
  engine::Vector3 runStart;     // first corner of the open run
  bool runCollected = false;    // the open run has put a segment into the collection

  bool empty() const { return segments.empty() && !open; }
  bool operator==(const MeasuringState&) const = default;
};
