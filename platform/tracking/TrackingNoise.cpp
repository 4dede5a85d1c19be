/*
 * Turns the configured noise amounts into concrete errors for planes, hit points, position and
 * compass readings. Each of these methods gives no error when its amount is zero or less;
 * otherwise it hashes the seed, a stream number and its counters into a key and maps that key to
 * an even or bell-shaped number. Nothing is stored between calls, so the order of calls does not
 * change any result.
 */
#include "tracking/TrackingNoise.h"

#include <cmath>
#include <cstring>

#include "engine/Quaternion.h"

namespace tracking {
namespace {

// Streams keep the numbers of one kind of error apart from the others'.
enum Stream : std::uint64_t { kTiltAngle = 1, kTiltAxis, kHitX, kHitZ, kDriftDirection, kHeading };

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

std::uint64_t TrackingNoise::Key(std::uint32_t seed, std::uint64_t stream, std::uint64_t a, std::uint64_t b,
                                 std::uint64_t c) {
  std::uint64_t k = SplitMix(seed);
  // Each part is mixed in before the next is added, so order counts: counters (2, 3) and (3, 2)
  // lead to different keys.
  for (std::uint64_t part : {stream, a, b, c}) k = SplitMix(k ^ part);
  return k;
}

double TrackingNoise::Uniform(std::uint64_t key) {
  // The largest 53-bit value times 2^-53 is just under 1, so 1.0 itself cannot come out.
  return static_cast<double>(SplitMix(key) >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

double TrackingNoise::Gaussian(std::uint64_t key) {
  // Box-Muller on two numbers drawn from the one key.
  const double u1 = 1.0 - Uniform(key);  // in (0, 1]: the logarithm is finite
  // The key is altered first; otherwise u2 would follow from u1 and radius and angle would be tied
  // together.
  const double u2 = Uniform(SplitMix(key ^ 0x5851F42D4C957F2Dull));
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

void TrackingNoise::TiltPlane(Plane& plane, int planeIndex) const {
  if (planeTilt <= 0.0f) return;
  // Spreads [0, 1) over both directions: with planeTilt 2, a draw of 0.75 gives +1 degree and a
  // draw of 0 gives -2.
  const double angle = planeTilt * (2.0 * Uniform(Key(seed, kTiltAngle, planeIndex)) - 1.0);
  engine::Vector3 axis;
  if (plane.type == PlaneType::Vertical) {
    axis = plane.centerPose.right();  // along the wall: it leans
  } else {
    const double heading = 2.0 * kPi * Uniform(Key(seed, kTiltAxis, planeIndex));
    axis = {static_cast<float>(std::sin(heading)), 0.0f, static_cast<float>(std::cos(heading))};
  }
  const engine::Quaternion turn = engine::Quaternion::AngleAxis(static_cast<float>(angle), axis);
  const engine::Vector3 c = plane.centerPose.position;
  // The turn multiplies from the left because its axis is in world space. The plane is changed in
  // place, so a second call would tilt it again.
  plane.centerPose.rotation = turn * plane.centerPose.rotation;
  for (engine::Vector3& p : plane.worldPolygon) p = c + turn * (p - c);
}

engine::Vector3 TrackingNoise::HitOffset(const Plane& plane, int planeIndex, long frame, float pixelX,
                                         float pixelY) const {
  if (hitJitter <= 0.0f) return {};
  // The exact bits of both coordinates form the counter, x in the upper half and y in the lower.
  const std::uint64_t pixel = (FloatBits(pixelX) << 32) | FloatBits(pixelY);
  const auto f = static_cast<std::uint64_t>(frame);
  const float dx = hitJitter * static_cast<float>(Gaussian(Key(seed, kHitX, f, planeIndex, pixel)));
  const float dz = hitJitter * static_cast<float>(Gaussian(Key(seed, kHitZ, f, planeIndex, pixel)));
  return plane.centerPose.right() * dx + plane.centerPose.forward() * dz;
}

engine::Vector3 TrackingNoise::Drift(double pathLength) const {
  if (driftPerMetre <= 0.0f || pathLength <= 0.0) return {};
  // No counter enters this key, so the direction holds for the whole run and only the length
  // grows: 0.002 over 50 m gives 0.1 m.
  const double heading = 2.0 * kPi * Uniform(Key(seed, kDriftDirection));
  const double d = driftPerMetre * pathLength;
  return {static_cast<float>(d * std::sin(heading)), 0.0f, static_cast<float>(d * std::cos(heading))};
}

float TrackingNoise::HeadingError(std::uint64_t readingIndex) const {
  if (headingJitter <= 0.0f) return 0.0f;
  return headingJitter * static_cast<float>(Gaussian(Key(seed, kHeading, readingIndex)));
}

}  // namespace tracking
