#pragma once
// Terrestrial time minus UTC, in seconds: what turns an ephemeris instant
// into the civil clock. From 1972 it is exact, 32.184 s plus the leap
// seconds; before, UTC kept within a fraction of a second of the Earth's
// rotation, so the observed ΔT stands for it (Espenak and Meeus'
// polynomials, a second or better from 1900). After the last leap second
// known here it is a prediction: 69.184 s until 2027, then rising to the
// polynomials' 93 s in 2050 and the long-term parabola beyond. Stateless.

namespace quantities {

class DeltaT {
 public:
  // At an instant given as a Julian date (UTC or TT: the two differ by
  // far less than the table's resolution).
  static double Seconds(double julianDate);
};

}  // namespace quantities
