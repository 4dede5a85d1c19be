#pragma once
// One entry of the start screen's list of saved layouts.

#include "engine/Component.h"
#include "storage/Header.h"

namespace ui {
class Text;
}

class Item : public engine::Component {
 public:
  static constexpr const char* kNoName = "No Name";
  static constexpr const char* kNoAddress = "---------";

  ui::Text* _name = nullptr;     // scene-set
  ui::Text* _address = nullptr;  // scene-set
  Header _header;

  // Keeps a copy of the header and shows its name and address, or the
  // placeholders when they are empty.
  void Set(const Header& header);
};
