#pragma once
// The plan editor of the layout screen's 2D view. The edit button switches
// editing on and off (off, the view only shows); while editing, a tap on
// the plan selects the corner or segment under the finger (a generous
// touch target, drawn on the plan with its length), a drag from a corner
// moves it (snapping to other corners and right angles, the lengths shown
// live; marks show the walls that follow it, and the plan is drawn again
// when the finger lets go), and the tool bar types a length, changes the selected segment's
// tool to the next of its family, removes it, adds an opening on it, and
// undoes and redoes, back to the plan as opened (PlanEditor's rules).
//
// Each edit is written into the segment collection at once (PlanLines), so
// the plan is drawn again, the 3D model is built anew on its next showing,
// and the save button stores the edited layout as a new one.
//
// While the view is shown it tells ui::ContentPoints where plan metres are
// on the screen, for the scenario steps that tap and drag on the plan.
// All references are scene-set and belong to the layout screen.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "model/PlanEditor.h"
#include "model/PlanPick.h"
#include "ui/EventHandlers.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
class InputField;
class Text;
}  // namespace ui
class LayoutDraw2D;
class LayoutDraw3D;

class PlanEditView : public engine::Component,
                     public ui::IPointerClickHandler,
                     public ui::IBeginDragHandler,
                     public ui::IDragHandler,
                     public ui::IEndDragHandler {
 public:
  static constexpr float kTouchPixels = 60.0f;  // how far from a corner or segment a finger still picks it
  static constexpr float kSnapPixels = 24.0f;   // how near a dragged corner snaps
  static constexpr float kMovedDotPixels = 12.0f;  // marks along the walls a dragged corner moves
  static constexpr const char* kCornerText = "墙角";
  static constexpr const char* kHintText = "点选墙段或墙角；拖动墙角可移动它。";

  LayoutDraw2D* plan = nullptr;
  LayoutDraw3D* model = nullptr;
  engine::GameObject* toolBar = nullptr;      // shown while editing
  engine::GameObject* openingBar = nullptr;   // the add-opening fields
  engine::GameObject* selection = nullptr;    // parent of the selection marks, over the plan
  ui::Image* editButton = nullptr;            // highlighted while editing
  ui::InputField* lengthField = nullptr;
  ui::InputField* openingWidthField = nullptr;
  ui::InputField* openingOffsetField = nullptr;
  ui::Text* openingKindText = nullptr;
  ui::Text* message = nullptr;                // selection, live lengths, refusals
  std::vector<std::string> toolNames;         // the catalog's names, in its order

  bool editing() const { return editing_; }
  const PlanEditor* editor() const { return editor_ ? &*editor_ : nullptr; }
  const PlanPickResult& selected() const { return selected_; }

  void OnEdit();
  void OnLengthOk();
  void OnUndo();
  void OnRedo();
  void OnDelete();
  void OnChangeTool();
  void OnAddOpening();
  void OnOpeningKind();
  void OnOpeningOk();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(const ui::PointerEventData& e) override;
  void OnBeginDrag(const ui::PointerEventData& e) override;
  void OnDrag(const ui::PointerEventData& e) override;
  void OnEndDrag(const ui::PointerEventData& e) override;

 private:
  // Where a screen pixel is on the plan, through the placing frozen at the
  // start of a drag when one runs.
  std::optional<engine::Vector3> PlanAt(engine::Vector2 screen) const;
  void Apply(const EditOutcome& outcome);
  void Written(const std::vector<PlanSegment>& segments);
  void Select(const PlanPickResult& pick);
  void ShowSelection(const std::vector<PlanSegment>& segments);
  // A mark of `size` pixels at a plan point; a row of them along a segment.
  void Mark(engine::Vector3 p, float size);
  void MarkAlong(const PlanSegment& s, float size);
  void Say(const std::string& text);
  std::string LengthsAt(const std::vector<PlanSegment>& segments, engine::Vector3 corner) const;

  bool editing_ = false;
  std::optional<PlanEditor> editor_;
  PlanPickResult selected_;
  std::string openingKind_;
  // A corner drag: the corner, where it is now, and the plan placing at its start.
  struct Drag {
    engine::Vector3 corner, at;
    engine::Vector2 origin;  // screen pixel of the plan origin
    float pixelsPerMetre;
    float y;
  };
  std::optional<Drag> drag_;
};
