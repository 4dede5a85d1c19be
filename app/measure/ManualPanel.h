#pragma once
// The full-screen manual: a stack of pages, one shown at a time. Every frame
// in which exactly one finger is on the screen and is lifted, the next page
// is shown, wherever the finger was; after the last page comes the first.
// There is no paging back. A tap with a second finger down does nothing.
// onClose (the overlay's close button) destroys the overlay, i.e. this
// component's object, at the end of the frame.
//
// The pages are scene objects under the overlay, set by the template, which
// also shows page 0 and hides the rest; this component owns none of them.
// An empty page list leaves index at 0. Main thread only.

#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class ManualPanel : public engine::Component {
 public:
  std::vector<engine::GameObject*> pages;  // scene-set
  int index = 0;                           // the page shown

  void Update() override;
  void onClose();
};
