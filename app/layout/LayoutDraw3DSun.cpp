// The sun path of the 3D view: sixty positions from 05:00 to 19:45 local
// time at the layout's place, stepped through every 0.15 s with a clock label.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "device/LocalClock.h"
#include "geo/CelestialCoordinates.h"
#include "layout/LayoutDraw3D.h"
#include "ui/Image.h"
#include "ui/Text.h"

using engine::Vector3;

void LayoutDraw3D::CalcSunPosition(float r) {
  placeKnown_ = CelestialCoordinates::IsPlace(longitude, latitude);
  if (!placeKnown_) {
    // A layout from elsewhere may carry any numbers: show it without a sun.
    engine::Log::Warning("LayoutDraw3D: the layout's place (longitude " + engine::FormatFloat(longitude) +
                         ", latitude " + engine::FormatFloat(latitude) +
                         ") is not a place on Earth; the 3D view has no sun");
    sunPos.fill(Vector3::zero());
    if (sun) sun->SetActive(false);
    if (sunShineAnalyzeText) sunShineAnalyzeText->gameObject()->SetActive(false);
    if (envLights) envLights->SetActive(true);
    return;
  }
  const device::LocalClock clock = device::LocalClock::Phone();
  const std::chrono::local_days today{clock.Today()};
  for (int i = 0; i < kSunPositions; ++i) {
    // Each local time gets the zone offset valid at that time, so a day with
    // a daylight-saving change keeps its wall-clock steps.
    const std::chrono::local_seconds local = today + std::chrono::minutes{kFirstSunMinute + kSunStepMinutes * i};
    sunPos[static_cast<size_t>(i)] = CelestialCoordinates::CalcSunPosition(
        static_cast<double>(longitude), static_cast<double>(latitude), r, clock.ToUtc(local));
  }
  PlaceSun(sunPos[0]);
  StartSunStep();
}

void LayoutDraw3D::StartSunStep() {
  if (!placeKnown_) return;
  InvokeRepeating("SunLightMonitor", 0.0f, kSunStepSeconds, [this] { SunLightMonitor(); });
}

void LayoutDraw3D::SunLightMonitor() {
  if (sunPosIndex < 0 || sunPosIndex >= kSunPositions) sunPosIndex = 0;
  const int minutes = kFirstSunMinute + kSunStepMinutes * sunPosIndex;
  if (sunShineAnalyzeText) {
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes / 60, minutes % 60);
    sunShineAnalyzeText->text = clock;
  }
  PlaceSun(sunPos[static_cast<size_t>(sunPosIndex)]);
  if (++sunPosIndex == kSunPositions) sunPosIndex = 0;
}

void LayoutDraw3D::OnSunShineAnalyze() {
  if (!sun) {
    engine::Log::Error("LayoutDraw3D: no sun object to switch");
    return;
  }
  if (!placeKnown_) {
    engine::Log::Warning("LayoutDraw3D: no sun without a place on Earth");
    return;
  }
  const bool wasShown = sun->activeSelf();
  sun->SetActive(!wasShown);
  if (sunShineAnalyzeImage) sunShineAnalyzeImage->sprite = engine::Resources::LoadSprite(wasShown ? kSunOffIcon : kSunOnIcon);
  if (sunShineAnalyzeText) sunShineAnalyzeText->gameObject()->SetActive(!wasShown);
  if (envLights) envLights->SetActive(wasShown);
}

Vector3 LayoutDraw3D::SunInStage(Vector3 sky) { return {-sky.x, sky.y, -sky.z}; }

// The sun hangs beside the model root, under the unturned stage. The light
// is also turned to shine at the parent's origin, as a directional light
// shines along its +Z. Below the horizon it lights nothing, so the model
// shows by sky light; it fades out over the last few degrees, as at dusk.
void LayoutDraw3D::PlaceSun(Vector3 sky) {
  if (sunShineAnalyzeImage) sunShineAnalyzeImage->color = sky.y > 0.0f ? engine::Color::white() : kSunSetTint;
  if (!sun) return;
  if (auto* light = sun->GetComponent<engine::Light>()) {
    const float height = sky.magnitude() > 0.0f ? sky.y / sky.magnitude() : 0.0f;
    const float up = std::clamp(height / 0.06f, 0.0f, 1.0f);
    light->intensity = sunIntensity * up * up * (3.0f - 2.0f * up);
  }
  const Vector3 localPosition = SunInStage(sky);
  engine::Transform* t = sun->transform();
  t->SetLocalPosition(localPosition);
  if (localPosition.sqrMagnitude() > 0.0f) t->SetLocalRotation(engine::Quaternion::LookRotation(-localPosition));
}
