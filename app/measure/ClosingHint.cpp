/*
 * Switches the closing cues on and off together, touching them only when the state changes, and
 * gives the cross back the colour it had at start-up.
 */
#include "measure/ClosingHint.h"

#include <cstdio>

#include "common/Toast.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/Image.h"

void ClosingHint::Start() {
  if (crosshair) crossColor_ = crosshair->color;
  closing_ = true;  // so that the next call really hides everything
  SetClosing(false);
}

void ClosingHint::SetClosing(bool closing, engine::Vector3 corner) {
  // Comes before the early return, so the ring moves to a new corner even while the cues are
  // already on.
  if (closing && cornerMarker) cornerMarker->transform()->SetPosition(corner);
  if (closing == closing_) return;
  closing_ = closing;
  if (hint) hint->SetActive(closing);
  if (cornerMarker) cornerMarker->SetActive(closing);
  if (crosshair) crosshair->color = closing ? kClosingColor : crossColor_;
}

std::string ClosingHint::AreaText(float squareMetres) {
  char text[64];
  std::snprintf(text, sizeof text, "面积 %.2f m²", static_cast<double>(squareMetres));
  return text;
}

void ClosingHint::ShowArea(float squareMetres) {
  if (toast) toast->ShowToast(AreaText(squareMetres));
}
