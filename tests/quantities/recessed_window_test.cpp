// The sunlight of a window set back between wall returns against an
// independent ray test: the walls as the plan draws them, one continuous
// band from the measured ring out to its mitred offset by the thickness,
// full storey high. A ray from a sample point is shaded when it first
// crosses an edge of that band below the wall top. Minute by minute the
// analysis must agree, on both standard days and at several facings: gaps
// at the corners or walls centred on the measured line would let the sun
// in earlier or later.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LayoutBuilder.h"
#include "quantities/LayoutQuantities.h"
#include "quantities/SunPath.h"
#include "quantities/SunlightAnalysis.h"

using namespace quantities;
using quantities_test::LayoutBuilder;

namespace {

struct P {
  double x, z;
};

// A 6 x 4 room measured counter-clockwise whose south wall steps 0.3 m
// into the room around a 2.4 m window: the returns stand 0.3 m proud of it
// (and, standing outside the measured line, cover 0.2 m of each end of it).
const std::vector<P> kRing{{0, 0}, {1.8, 0}, {1.8, 0.3}, {4.2, 0.3}, {4.2, 0}, {6, 0}, {6, 4}, {0, 4}};
constexpr size_t kWindow = 2;
constexpr double kT = 0.2, kH = 2.7;

// The ring offset outward (to the right of each counter-clockwise edge) by t, mitred.
std::vector<P> Offset(const std::vector<P>& ring, double t) {
  const size_t n = ring.size();
  std::vector<P> out;
  for (size_t i = 0; i < n; ++i) {
    const P a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
    const double l1 = std::hypot(b.x - a.x, b.z - a.z), l2 = std::hypot(c.x - b.x, c.z - b.z);
    const P u1{(b.x - a.x) / l1, (b.z - a.z) / l1}, u2{(c.x - b.x) / l2, (c.z - b.z) / l2};
    const P n1{u1.z, -u1.x}, n2{u2.z, -u2.x};
    // b + n1 t + u1 s = b + n2 t + u2 r  =>  solve for s.
    const double cross = u1.x * u2.z - u1.z * u2.x;
    const P d{(n2.x - n1.x) * t, (n2.z - n1.z) * t};
    const double s = (d.x * u2.z - d.z * u2.x) / cross;
    out.push_back({b.x + n1.x * t + u1.x * s, b.z + n1.z * t + u1.z * s});
  }
  return out;
}

// Horizontal distance along the ray to the first crossing of any edge of either ring.
double FirstCrossing(const std::vector<std::vector<P>>& rings, P p, P d) {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& ring : rings)
    for (size_t i = 0; i < ring.size(); ++i) {
      const P a = ring[i], b = ring[(i + 1) % ring.size()];
      const P e{b.x - a.x, b.z - a.z};
      const double den = d.x * e.z - d.z * e.x;
      if (std::fabs(den) < 1e-15) continue;
      const P w{a.x - p.x, a.z - p.z};
      const double t = (w.x * e.z - w.z * e.x) / den, s = (w.x * d.z - w.z * d.x) / den;
      if (t > 1e-9 && s >= 0.0 && s <= 1.0) best = std::min(best, t);
    }
  return best;
}

TEST(RecessedWindow, SunlightEqualsARayTestAgainstTheWallsAsThePlanDrawsThem) {
  LayoutBuilder b;
  std::vector<std::string> tools(kRing.size(), "墙");
  tools[kWindow] = "窗";
  std::vector<quantities_test::Corner> corners;
  for (P p : kRing) corners.push_back({static_cast<float>(p.x), static_cast<float>(p.z)});
  b.Run(corners, true, tools);
  const std::vector<std::vector<P>> band{kRing, Offset(kRing, kT)};

  const WallDimensions walls{kH, kT};
  const auto rooms = LayoutQuantities::Compute(b.lines(), walls);
  const std::vector<SunlightDay> days{SunlightDay::Dahan(2026, 3.0), SunlightDay::Dongzhi(2026)};
  int shadedSomewhere = 0;
  for (double northAngle : {0.0, 35.0, -50.0}) {
    SCOPED_TRACE(northAngle);
    const SunPlace place{30.0, 114.4, northAngle};
    const SunlightResult r = SunlightAnalysis::Analyse(rooms, walls, place, days);
    ASSERT_EQ(r.windows.size(), 1u);
    // The window's outer face is a thickness outside its measured line (z = 0.3 - 0.2).
    const P a = kRing[kWindow], c = kRing[kWindow + 1];
    for (size_t d = 0; d < days.size(); ++d) {
      const SunPath path(place, days[d]);
      const DaySun& got = r.windows[0].days[d];
      int minutes = 0, inFront = 0;
      for (size_t m = 0; m < path.samples().size(); ++m) {
        const SunSample& sun = path.samples()[m];
        const double horizontal = std::hypot(sun.x, sun.z);
        bool sunny = sun.y > 0.0 && horizontal > 0.0 && -sun.z / horizontal > 0.0;  // the face looks to -z
        if (sunny) {
          ++inFront;
          const P dir{sun.x / horizontal, sun.z / horizontal};
          for (double f : {0.1, 0.5, 0.9}) {
            const P probe{a.x + (c.x - a.x) * f, 0.3 - kT - 1e-3};
            const double y = 0.9 + 1e-3 + sun.y / horizontal * FirstCrossing(band, probe, dir);
            if (y < kH) sunny = false;
          }
        }
        minutes += sunny;
        EXPECT_EQ(got.sunny[m], sunny) << "day " << d << " minute " << path.firstMinute() + static_cast<int>(m);
      }
      EXPECT_EQ(got.minutes, minutes);
      shadedSomewhere += inFront - minutes;
    }
  }
  EXPECT_GT(shadedSomewhere, 60) << "the returns must shade the window for a while";
}

}  // namespace
