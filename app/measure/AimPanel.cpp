/*
 * Places the reticle anew each frame in a fixed order: find a plane hit, steady it, settle its
 * height, snap it, then show it. Later steps work on the point the earlier ones left. Hiding the
 * object is also how a missing target is signalled, since GetPosition() reads its active state.
 */
#include "measure/AimPanel.h"

#include <cassert>
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "ar/MeasuringAids.h"
#include "model/Global.h"
#include "model/Line.h"
#include "tracking/HitResult.h"
#include "tracking/TrackingService.h"

using Halvorn::Global;

engine::Vector3 AimPanel::GetPosition() const {
  if (aim && aim->activeInHierarchy()) return aim->transform()->position();
  return {0.0f, Global::INVALID_VALUE, 0.0f};
}

void AimPanel::SetPosition(engine::Vector3 pos) {
  assert(aim && "AimPanel needs its reticle object");
  aim->transform()->SetPosition(pos);
}

void AimPanel::Start() {
  assert(aim && "AimPanel needs its reticle object");
  aim->SetActive(false);
  // The reticle's shape is an asset: its renderer may sit on a child.
  engine::MeshRenderer* renderer = aim->GetComponent<engine::MeshRenderer>();
  // The flag lets the search include inactive children, which matters because the reticle was just
  // hidden.
  if (!renderer) renderer = aim->GetComponentInChildren<engine::MeshRenderer>(true);
  material = renderer ? &renderer->material() : nullptr;
  baseScale = aim->transform()->localScale();
}

engine::Vector3 AimPanel::SteadyPoint(const tracking::HitResult& hit, const tracking::Pose& camera) {
  // With steadying off the raw hit is used, neither levelled nor averaged.
  if (!Preview::MeasuringAids::steadyReticle) return hit.pose.position;
  return steadier.Add(WallCornerSnap::LevelledHit(hit, camera.position), camera);
}

void AimPanel::Update() {
  if (!bShow) {
    aim->SetActive(false);
    return;
  }
  const tracking::TrackingService* service = tracking::TrackingService::Current();
  if (!service) {
    aim->SetActive(false);
    return;
  }
  const engine::Vector2 centre(static_cast<float>(engine::Screen::width() / 2),
                               static_cast<float>(engine::Screen::height() / 2));
  const std::vector<tracking::HitResult> hits = service->HitTest(centre);
  const tracking::HitResult* hit = nullptr;
  for (const tracking::HitResult& h : hits) {
    if (h.plane) {
      hit = &h;
      break;
    }
  }
  if (!hit) {
    aim->SetActive(false);
    // Points from before the gap must not be averaged with those found after it.
    steadier.Reset();
    return;
  }

  // arPlane starts as null, so the first plane found already steps the colour from index 0 to 1;
  // after index 9 it wraps to 0.
  if (hit->plane != arPlane) {
    arPlane = hit->plane;
    colorIndex = (colorIndex + 1) % kColorCount;
    if (material) material->color = colors[colorIndex];
  }

  // Steadying comes before the height is taken, so DEFINE_Y_VALUE gets the steadied height and not
  // one noisy hit.
  engine::Vector3 p = SteadyPoint(*hit, service->CameraPose());
  if (Global::HeightOpen())
    Global::DEFINE_Y_VALUE = p.y;
  else
    p.y = Global::DEFINE_Y_VALUE;
  // The collected segments' ends and lines come first; the walls' feet only
  // where no segment is near.
  snap = WallCornerSnap::Kind::None;
  // JudgeCross gets p by reference and may move it onto a segment; walls are tried only when it
  // reports none, so they cannot pull the point off again.
  if (Global::linesManager.JudgeCross(std::ref(p)) == Line::eNone && Preview::MeasuringAids::wallSnap) {
    std::vector<const tracking::Plane*> planes;
    service->GetPlanes(planes, tracking::TrackableQuery::All);
    const WallCornerSnap::Result snapped = WallCornerSnap::Snap(p, planes);
    p = snapped.point;
    snap = snapped.kind;
  }

  engine::Transform* t = aim->transform();
  t->SetPosition(p);
  // Scaling from baseScale rather than the current scale keeps the 1.3 from multiplying up frame
  // after frame.
  t->SetLocalScale(snap == WallCornerSnap::Kind::None ? baseScale : baseScale * kSnappedScale);
  if (bRotate) {
    // On the right: about the reticle's own up axis, whatever its tilt.
    const float turn = engine::Time::deltaTime() * kSpinDegreesPerSecond;
    t->SetRotation(t->rotation() * engine::Quaternion::Euler(0.0f, turn, 0.0f));
  } else {
    t->SetEulerAngles(hit->pose.rotation.eulerAngles());
  }
  aim->SetActive(true);
}
