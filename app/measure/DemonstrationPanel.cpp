/*
 * Plays the scanning guidance as a chain in which each step starts the next: the tween's
 * completion calls CompleteEvent, which schedules MoveSlowHint. MoreHint stands outside the chain
 * and only replaces the hint text.
 */
#include "measure/DemonstrationPanel.h"

#include <cassert>

#include "device/FlashLightUtils.h"
#include "engine/GameObject.h"
#include "model/Global.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/Tween.h"

void DemonstrationPanel::Start() {
  assert(backgroundImage && icoImage && label && flashLight && "DemonstrationPanel: scene references not set");
  backgroundImage->transform()->SetLocalScale(kStartScale);
  icoImage->gameObject()->SetActive(false);
  label->gameObject()->SetActive(false);
  // Unlike the icon and label, the flashlight button stays hidden through CompleteEvent and
  // appears only with the slow-down hint.
  flashLight->gameObject()->SetActive(false);
  ui::Tweens::DOScale(backgroundImage->transform(), engine::Vector3::one(), kGrowSeconds)
      .OnComplete([this] { CompleteEvent(); });

  if (auto* control = GetComponent<FlashLightUtils>()) control->SetEnabled(!Halvorn::Global::bARMode);
}

void DemonstrationPanel::CompleteEvent() {
  icoImage->gameObject()->SetActive(true);
  label->gameObject()->SetActive(true);
  Invoke("MoveSlowHint", kMoveSlowDelaySeconds, [this] { MoveSlowHint(); });
}

void DemonstrationPanel::MoveSlowHint() {
  // Hiding the panel already cancels the delayed call, so this test matters for direct calls made
  // while the panel is hidden.
  if (!gameObject()->activeInHierarchy()) return;
  label->text = kMoveSlowText;
  flashLight->gameObject()->SetActive(true);
  ui::Tweens::DOMoveY(flashLight->transform(), kFlashLightY, kFlashLightMoveSeconds, false);
}

void DemonstrationPanel::MoreHint() {
  if (!gameObject()->activeInHierarchy()) return;
  label->text = kMoreText;
}
