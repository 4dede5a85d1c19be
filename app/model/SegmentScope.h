#pragma once
// One use of the shared segment collection (Halvorn::Global::linesManager):
// a scope that fills it with segments owned elsewhere and empties it again
// when the scope ends, whichever way it ends (a return, an error, an
// exception), so the collection never points at segments that are gone.
// The north angle it sets is put back as well. Main thread only; scopes do
// not nest (an inner one empties the collection for the outer).

#include <memory>
#include <vector>

#include "model/Line.h"

namespace Halvorn {

class SegmentScope {
 public:
  // An empty collection for the scope.
  SegmentScope();
  // The collection holds these segments, in order, for the scope; they must outlive it.
  SegmentScope(const std::vector<std::unique_ptr<Line>>& lines, float northAngle);
  ~SegmentScope();
  SegmentScope(const SegmentScope&) = delete;
  SegmentScope& operator=(const SegmentScope&) = delete;

 private:
  float northAngle_ = 0.0f;  // the angle before the scope
};

}  // namespace Halvorn
