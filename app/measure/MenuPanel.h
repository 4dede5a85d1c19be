#pragma once
// The measuring screen's tool menu: the animated bottom bar, header row and
// tools list, the selected tool's and the current mode's icons, and the OK
// button that shows while a run of segments is being measured.
//
// Start-up (Awake, when the panel is enabled): turns off the animation
// package's play-at-start for the whole process, so that nothing animates
// until Show; hides the OK button at alpha 0.
//
// OK button: hidden (alpha 0) -> ShoworHideOkButton -> visible, fading in
// from 0.1 s to 0.6 s -> shown (bOkBtnShow) -> ShoworHideOkButton -> fading
// out from 0.1 s to 0.6 s -> hidden. Each ShoworHideOkButton turns the
// button towards the other state from where it is heading, so a hide that
// comes while it is still fading in fades it out again. HideOkButton jumps
// to hidden from any state and drops a pending or running fade.
//
// Tools list: closed <-> open by ToggleToolsScrollView; a mode change closes
// it. The OK button's local y follows it: 250 closed, 450 open.
//
// The message "SetSelectedTool" (a Tool in std::any), sent upwards by the
// tools list below, selects that tool.

#include <memory>

#include "engine/Component.h"
#include "engine/Texture2D.h"
#include "measure/OperationMode.h"
#include "model/Tool.h"
#include "ui/Tween.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
class UIAnimation;
}  // namespace ui
namespace Common {
class Toast;
}

class MenuPanel : public engine::Component {
 public:
  static constexpr float kOkLowY = 250.0f;   // OK button height with the list closed
  static constexpr float kOkHighY = 450.0f;  // and open
  static constexpr float kOkMoveSeconds = 0.5f;
  static constexpr float kOkFadeDelay = 0.1f;
  static constexpr float kOkFadeSeconds = 0.5f;

  ui::UIAnimation* bottomBar = nullptr;        // scene-set
  ui::UIAnimation* buttonHeader = nullptr;     // scene-set
  ui::UIAnimation* toolsScrollView = nullptr;  // scene-set
  bool bShowToolsScrollView = false;
  ui::Image* toolIcon = nullptr;               // scene-set
  ui::Image* modeIcon = nullptr;               // scene-set
  engine::GameObject* okButton = nullptr;      // scene-set; carries a ui::Image
  Common::Toast* modeToast = nullptr;          // scene-set, may be none: names the mode when it changes
  bool bOkBtnShow = false;

  MenuPanel();

  void Awake() override;
  void Start() override;

  // Plays the show animation of the bottom bar and the header row.
  void Show();
  // Opens or closes the tools list and moves the OK button to match.
  void ToggleToolsScrollView();
  // Moves the OK button to 450 (list open) or 250 (closed) over 0.5 s; at
  // once while the button is hidden.
  void UPorDown_OK();
  // Closes the tools list if open, then shows the mode's icon and names
  // the mode in modeToast (icon and name unchanged for OperationMode::none).
  void ToggleMode(OperationMode mode);
  // "准星模式", "角点模式", "选择模式"; empty for none.
  static const char* ModeName(OperationMode mode);
  void SetSelectedTool(const Tool& tool);
  void SetToolIcon(std::shared_ptr<engine::Sprite> sprite);
  // Shows the OK button (fading in) when it is hidden or hiding, hides it
  // (fading out) when it is shown or showing; the fade starts 0.1 s later.
  void ShoworHideOkButton();
  // ShoworHideOkButton when the button is not already shown or on its way
  // there (show), or hidden or on its way there (hide).
  void ShowOkButton(bool show);
  // Fades the OK button towards the state ShoworHideOkButton asked for.
  void PlayAnimation_OK();
  void HideOkButton();

 private:
  ui::Image* OkImage() const;
  void InitOkButton();
  bool okReady_ = false;
  bool okWanted_ = false;  // the OK button is shown or on its way to shown
  ui::Tween okFade_;
  ui::Tween okMove_;
};
