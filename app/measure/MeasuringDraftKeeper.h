#pragma once
// Keeps what the measuring controller holds as a draft in the data folder
// (MeasuringDraft), so that nothing measured is lost when the phone ends
// the app: after every change the draft is written anew, or removed when
// nothing is measured any more. Saving the layout removes it too (the 2D
// view does that). Global::bUnsavedSegments follows the draft.
//
// At start-up a draft left by an earlier run is offered in a dialog,
// "继续上次未保存的测量？" with the time it was last changed: 确定 rebuilds
// its segments, groups and open run, selects its tool and puts back its
// north angle; 取消 removes it. Nothing is written while the offer is open.
//
// Scene-set references must be set before start-up; `toolsLoader` may be
// none (the tool then stays as the catalog chose it). No data folder: no
// draft, silently. Main thread only.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Template.h"

namespace engine {
class GameObject;
}
class GosManager;
class ToolsLoader;
struct MeasuringDraft;

class MeasuringDraftKeeper : public engine::Component {
 public:
  static constexpr const char* kOffer = "继续上次未保存的测量？";
  static constexpr const char* kMeasuredAt = "测量于 ";

  GosManager* gosManager = nullptr;       // scene-set
  engine::GameObject* _canvas = nullptr;  // scene-set: the offer opens under it
  engine::Template _dialog;               // scene-set: the dialog template
  ToolsLoader* toolsLoader = nullptr;     // scene-set, may be none

  void Start() override;
  void OnDestroy() override;

  // Writes the draft of what gosManager holds now, or removes it when that
  // is nothing.
  void Keep();
  bool offerOpen() const { return offerOpen_; }

 private:
  void Offer(const MeasuringDraft& draft);
  void Continue(const MeasuringDraft& draft);
  void Decline();

  bool offerOpen_ = false;
  engine::Event<>::Token changed_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
