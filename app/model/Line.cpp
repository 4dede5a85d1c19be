#include "Line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FacingLabel.h"
#include "Global.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshCollider.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/TextMesh.h"

using engine::Vector3;

Vector3 Line::GetStart() const { return start ? start->transform()->position() : startPos; }
Vector3 Line::GetEnd() const { return end ? end->transform()->position() : endPos; }

void Line::SetStart(Vector3 pos) {
  if (start) {
    start->transform()->SetPosition(pos);
  } else {
    startPos = pos;
  }
  if (!bEnd) SetEnd(pos);
  bStart = true;
  if (collected_) Halvorn::Global::linesManager.Moved(*this);
}

void Line::SetEnd(Vector3 pos) {
  if (end) {
    end->transform()->SetPosition(pos);
  } else {
    endPos = pos;
  }
  if (collected_) Halvorn::Global::linesManager.Moved(*this);
}

// The first tap returns false and the second true. A further call on a finished segment moves
// neither end, but runs Finished again and returns true.
bool Line::Set(Vector3 pos) {
  if (!bStart) {
    SetStart(pos);
  } else if (!bEnd) {
    SetEnd(pos);
    bEnd = true;
  }
  if (bStart && bEnd) {
    Finished();
    return true;
  }
  return false;
}

void Line::Ok() {
  if (!isOpen()) return;
  bEnd = true;
  Finished();
}

void Line::Finished() {
  if (!hasMarkers()) return;
  SetUpdateStep(false);  // a finished segment is frozen: no more redraws
  Vector3 a = start->transform()->position();
  Vector3 b = end->transform()->position();
  drawText();
  drawCylinder(a, b);
  if (cylinder) {
    if (auto* collider = cylinder->GetComponent<engine::MeshCollider>()) {
      collider->convex = true;
      collider->SetSharedMesh(tubeMesh_);
    }
  }
  if (text3D) {
    text3D->transform()->SetPosition((a + b) / 2.0f);
    if (auto* facing = text3D->GetComponent<FacingLabel>()) {
      facing->at = (a + b) / 2.0f;
      facing->Face();
    }
  }
}

float Line::Length() const {
  if (hasMarkers()) return Vector3::Distance(start->transform()->position(), end->transform()->position());
  return Vector3::Distance(startPos, endPos);
}

void Line::Selected(bool b) {
  if (!cylinder) return;
  if (auto* renderer = cylinder->GetComponent<engine::MeshRenderer>())
    renderer->material().color = b ? engine::Color::cyan() : engine::Color::red();
}

Vector3 Line::Dir() const { return GetEnd() - GetStart(); }

// True for angles below 90 degrees; perpendicular or zero-length segments give false.
bool Line::isCommonDirection(const Line& l) const { return Vector3::Dot(Dir(), l.Dir()) > 0.0f; }

// End points through GetStart/GetEnd, so a detached segment is classified
// by its stored points instead of failing on absent markers.
Line::CrossPointType Line::JudgeCross(const Vector3& point) const {
  return Classify(GetStart(), GetEnd(), point, nullptr);
}

Line::CrossPointType Line::JudgeCross(std::reference_wrapper<Vector3> point) const {
  Vector3 snapped = point.get();
  CrossPointType type = Classify(GetStart(), GetEnd(), point.get(), &snapped);
  if (type != eNone) point.get() = snapped;
  return type;
}

Line::CrossPointType Line::Classify(const Vector3& s, const Vector3& e, const Vector3& p, Vector3* snapped) {
  // Quick exact reject: every answer but eNone needs p within the tolerance
  // of the segment's x-z box (distances are at least their x or z part).
  if (p.x < std::fmin(s.x, e.x) - kCrossTolerance || p.x > std::fmax(s.x, e.x) + kCrossTolerance ||
      p.z < std::fmin(s.z, e.z) - kCrossTolerance || p.z > std::fmax(s.z, e.z) + kCrossTolerance)
    return eNone;
  // The end tests come before the middle test, so a point near an end snaps to that end and not to
  // its projection beside it.
  if (Vector3::Distance(p, s) < kCrossTolerance) {
    if (snapped) *snapped = s;
    return eStart;
  }
  if (Vector3::Distance(p, e) < kCrossTolerance) {
    if (snapped) *snapped = e;
    return eEnd;
  }
  const Vector3 se = s - e;
  const float len2 = se.sqrMagnitude();
  if (len2 == 0.0f) return eNone;  // zero length: only the end tests apply
  // se points from e back to s, so t runs from 0 at s to -1 at e. For s (0,0,0), e (1,0,0) and p
  // (0.5,0.03,0), t is -0.5 and q is (0.5,0,0); the distance 0.03 is below 0.05, so the answer is
  // eMiddle.
  const float t = Vector3::Dot(p - s, se) / len2;
  const Vector3 q = s + se * t;
  const bool inX = std::fmin(s.x, e.x) <= q.x && q.x <= std::fmax(s.x, e.x);
  const bool inZ = std::fmin(s.z, e.z) <= q.z && q.z <= std::fmax(s.z, e.z);
  if (Vector3::Distance(q, p) < kCrossTolerance && inX && inZ) {
    if (snapped) *snapped = q;
    return eMiddle;
  }
  return eNone;
}

void Line::Update() {
  if (!isOpen() || !hasMarkers()) return;
  drawText();
  drawCylinder(start->transform()->position(), end->transform()->position());
}

namespace {

// value with exactly two decimals, rounded half away from zero on its
// 7-significant-digit decimal form (how single-precision numbers print).
std::string FormatTwoDecimals(float value) {
  char sci[32];
  // Rounding starts from these seven digits, not from the binary value. The float nearest 1.005
  // lies just below it but prints as 1.005000e+00: mantissa 1005000, shift -4, (1005000 + 5000) /
  // 10000 = 101, hence "1.01".
  std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(value));
  // Infinity and NaN have no digits to pick apart, so their printed text is returned as it is.
  if (!std::isfinite(value)) return sci;
  // sci = [-]d.dddddde[+-]XX
  const bool negative = sci[0] == '-';
  const char* p = sci + (negative ? 1 : 0);
  long long mantissa = p[0] - '0';
  for (int i = 2; i < 8; ++i) mantissa = mantissa * 10 + (p[i] - '0');
  const int exponent = std::atoi(p + 9);
  // value = mantissa * 10^(exponent - 6); hundredths = value * 100.
  const int shift = exponent - 4;
  long long hundredths = 0;
  if (shift >= 0) {
    if (shift > 12) {
      char big[64];
      std::snprintf(big, sizeof big, "%.2f", static_cast<double>(value));
      return big;
    }
    hundredths = mantissa;
    for (int i = 0; i < shift; ++i) hundredths *= 10;
  } else if (-shift <= 8) {
    long long div = 1;
    for (int i = 0; i < -shift; ++i) div *= 10;
    hundredths = (mantissa + div / 2) / div;
  }
  char out[48];
  // The minus sign is dropped when the value rounds to zero, so -0.001 gives "0.00".
  std::snprintf(out, sizeof out, "%s%lld.%02lld", negative && hundredths ? "-" : "", hundredths / 100,
                hundredths % 100);
  return out;
}

}  // namespace

std::string Line::LabelText(const std::string& toolName, float d) {
  // The float 0.1 lies just above the double 0.1, so a length equal to it reads in metres.
  if (static_cast<double>(d) > 0.1) return toolName + "-" + FormatTwoDecimals(d) + "m";
  return toolName + "-" + FormatTwoDecimals(d * 100.0f) + "cm";
}

void Line::drawText() {
  const Vector3 a = start->transform()->position();
  const Vector3 b = end->transform()->position();
  const float d = Vector3::Distance(a, b);
  if (text3D) runtime().Destroy(text3D);
  text3D = engine::MakeText3D(LabelText(toolName, d));
  text3D->transform()->SetParent(transform());
  text3D->transform()->SetPosition(b);
  const Vector3 u = (b - a).normalized();
  text3D->transform()->SetEulerAngles(engine::Quaternion::FromToRotation({-1, 0, 0}, u).eulerAngles());
  Vector3 e = text3D->transform()->eulerAngles();
  if (static_cast<int>(e.x) == 0 && static_cast<int>(e.z) == 0) {
    e.x += 90.0f;  // horizontal segment: lay the label flat
    text3D->transform()->SetEulerAngles(e);
  }
  // Seen by a camera, the label faces it instead: laid along the segment it
  // reads mirrored and upside down from one side of the segment. The live
  // length sits beside the reticle, clear of its cross, at a readable size
  // from across the room; a finished label stands on its segment.
  auto* facing = text3D->AddComponent<FacingLabel>();
  facing->at = b;
  if (isOpen()) {
    text3D->GetComponent<engine::TextMesh>()->anchor = engine::TextAnchor::MiddleLeft;
    facing->screenOffset = {kLiveLabelGapPixels, 0.0f};
    facing->minScreenHeight = kLiveLabelMinPixels;
  } else {
    facing->screenOffset = {0.0f, kLabelLiftPixels};
  }
  facing->Face();
}

std::shared_ptr<engine::Mesh> Line::getCylinderMesh(float l, float s) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices.reserve(24);
  mesh->triangles.reserve(72);
  const float twoPi = 6.2831855f;
  for (int i = 0; i < 12; ++i) {
    const float theta = static_cast<float>(i) * twoPi / 12.0f;
    const Vector3 r{std::cos(theta) * 0.004f, std::sin(theta) * 0.004f, 0.0f};
    mesh->vertices.push_back(r * s);
    mesh->vertices.push_back((Vector3{0, 0, l} + r) * s);
    // n is the index of the next vertex pair, so each step joins the two pairs after its own. The
    // modulo closes the ring: at i = 11, n is 24 and the indices become 0, 2, 1, 2, 3, 1.
    const int n = static_cast<int>(mesh->vertices.size());
    for (int index : {n, n + 2, n + 1, n + 2, n + 3, n + 1}) mesh->triangles.push_back(index % 24);
  }
  mesh->name = "Cylinder";
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  return mesh;
}

void Line::drawCylinder(Vector3 a, Vector3 b) {
  if (!cylinder) return;
  const float s = transform()->lossyScale().x;
  tubeMesh_ = getCylinderMesh(Vector3::Distance(a, b), s);
  if (auto* filter = cylinder->GetComponent<engine::MeshFilter>()) filter->mesh = tubeMesh_;
  const engine::Matrix4x4 m = engine::Matrix4x4::Translate(a) *
                              engine::Matrix4x4::Rotate(engine::Quaternion::LookRotation(b - a, Vector3::up())) *
                              engine::Matrix4x4::Scale(Vector3::one());
  engine::Transform* t = cylinder->transform();
  // m is built with unit scale, so its rows have length 1 and the local scale comes out as 1 apart
  // from rounding. The tube's length is in the mesh, not in the transform.
  t->SetLocalScale(Halvorn::Global::GetScale(m));
  t->SetRotation(Halvorn::Global::GetRotation(m));
  t->SetPosition(Halvorn::Global::GetPostion(m));
}
