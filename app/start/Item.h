#pragma once
// One entry of the start screen's list of saved layouts: its name and
// address, and what tells two layouts apart at a glance: the date it was
// measured, its floor area and a small picture of its plan. The "⋯" button
// (`_menu`) offers renaming and deleting it (StartPanel).

#include <memory>
#include <string>

#include "engine/Component.h"
#include "storage/Header.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace ui {
class RawImage;
class Text;
}  // namespace ui

class Item : public engine::Component {
 public:
  static constexpr const char* kNoName = "No Name";

  ui::Text* _name = nullptr;     // scene-set
  ui::Text* _address = nullptr;  // scene-set
  Header _header;
  ui::Text* _date = nullptr;            // scene-set
  ui::Text* _area = nullptr;            // scene-set
  ui::RawImage* _thumbnail = nullptr;   // scene-set
  engine::GameObject* _menu = nullptr;  // scene-set: the entry's "⋯" button

  // Keeps a copy of the header and shows its name ("No Name" when empty),
  // its address (nothing when empty) and the date it was measured.
  void Set(const Header& header);
  // Floor area of its rooms (square metres; 0 or less: no closed room, shown
  // as nothing) and its plan's picture (none: left blank).
  void ShowDetails(double floorArea, std::shared_ptr<engine::Texture2D> thumbnail);

  // "2026-06-21 10:00" from the stored "2026-06-21 10:00:00"; "" when empty.
  static std::string DateText(const std::string& dateTime);
  // "12.8 m²"; "" for no area.
  static std::string AreaText(double squareMetres);
};
