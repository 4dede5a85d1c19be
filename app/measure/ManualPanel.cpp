/*
 * Pages through the manual: each lift of a lone finger advances index and sets the visibility of
 * every page from it.
 */
#include "measure/ManualPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"

void ManualPanel::Update() {
  const engine::Input& input = runtime().input();
  if (input.touchCount() != 1 || input.GetTouch(0).phase != engine::TouchPhase::Ended) return;
  ++index;
  if (index >= static_cast<int>(pages.size())) index = 0;
  // A null entry is skipped but still takes a turn.
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == index);
}

void ManualPanel::onClose() { runtime().Destroy(gameObject()); }
