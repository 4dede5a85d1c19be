#pragma once
// The room taken on the page, for placing labels so that none overlaps
// another label, a wall or a mark: each taken place is a convex quadrilateral
// (page units) of a kind, and a place is free when it overlaps none of them
// and lies on the page. Overlap is decided exactly (separating axes, after a
// bounding-box test), so labels turned along slanted walls are not judged by
// their bounding boxes. A leader, being a thin line, may cross dimension
// lines and other leaders but no text and (unless asked) no wall.

#include <array>
#include <vector>

#include "layout2d/PageRect.h"
#include "layout2d/Vec2.h"

namespace layout2d {

using Quad = std::array<Vec2, 4>;

class LabelSpace {
 public:
  enum class Kind {
    Wall,  // wall bands
    Text,  // labels, the north arrow, the title block
    Line,    // dimension lines, their ticks and extension lines
    Leader,  // leaders from lines to moved labels
  };

  explicit LabelSpace(const PageRect& page);

  // The rectangle of half sizes (hw, hh) around `centre`, its width along
  // the unit direction `along`.
  static Quad Box(Vec2 centre, Vec2 along, double hw, double hh);
  // The band from p to q, `halfWidth` to each side.
  static Quad Band(Vec2 p, Vec2 q, double halfWidth);
  static bool Overlap(const Quad& a, const Quad& b);

  // On the page and clear of everything taken.
  bool Free(const Quad& q) const;
  bool OnPage(const Quad& q) const;
  // On the page and clear of everything but dimension lines (a number on
  // the line it stands for).
  bool FreeBesideLines(const Quad& q) const;
  // Clear of every text, and of every wall unless `crossWalls`.
  bool Clear(const Quad& leader, bool crossWalls) const;
  void Take(const Quad& q, Kind kind);

 private:
  struct Taken {
    Quad quad;
    Kind kind;
    double minX, minY, maxX, maxY;
  };
  // Taken places are filed in a grid of kCells x kCells cells over the page
  // (places off the page in its border cells), so a query looks only at
  // the places near it.
  static constexpr int kCells = 64;
  struct CellRange {
    int x0, y0, x1, y1;
  };

  PageRect page_;
  double cellW_, cellH_;
  std::vector<Taken> taken_;
  std::vector<std::vector<int>> cells_;
  mutable std::vector<unsigned> seen_;  // per taken place: the query that last looked at it
  mutable unsigned query_ = 0;

  CellRange CellsOf(double minX, double minY, double maxX, double maxY) const;
  bool Hits(const Quad& q, bool walls, bool lines, bool leaders) const;
};

}  // namespace layout2d
