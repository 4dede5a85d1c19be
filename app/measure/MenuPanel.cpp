/*
 * Drives the measuring screen's menu: plays the bar and list animations, swaps the tool and mode
 * icons, and moves and fades the OK button. okWanted_ is the state the OK button is heading for
 * and decides what a new request does, while bOkBtnShow tells what has been reached and turns true
 * only when a fade-in ends. The list's open flag sets the button's height through UPorDown_OK,
 * which has to run after the flag has changed.
 */
#include "measure/MenuPanel.h"

#include <any>

#include "common/Toast.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "model/Global.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UIAnimation.h"

namespace {
constexpr engine::Color kOkShown{1, 1, 1, 1};
constexpr engine::Color kOkHidden{1, 1, 1, 0};
}  // namespace

MenuPanel::MenuPanel() {
  // Registered in the constructor, so the handler exists before ToolsLoader's Start sends its
  // first selection. The pointer form of any_cast gives null for a wrong type instead of throwing.
  RegisterMessage("SetSelectedTool", [this](const std::any& argument) {
    if (const Tool* tool = std::any_cast<Tool>(&argument)) {
      SetSelectedTool(*tool);
    } else {
      engine::Log::Error("MenuPanel: message SetSelectedTool carries no Tool; ignored");
    }
  });
}

void MenuPanel::Awake() {
  if (!enabled()) return;
  ui::UIAnimation::SetPlayOnStart(false);
  InitOkButton();
}

void MenuPanel::Start() {
  // Covers a panel that was disabled in Awake. okReady_ is also set by ShoworHideOkButton and
  // HideOkButton, so a button already asked for is not hidden again here.
  if (!okReady_) InitOkButton();
}

ui::Image* MenuPanel::OkImage() const { return okButton ? okButton->GetComponent<ui::Image>() : nullptr; }

void MenuPanel::InitOkButton() {
  okReady_ = true;
  if (okButton) okButton->SetActive(false);
  if (ui::Image* image = OkImage()) image->color = kOkHidden;
  bOkBtnShow = false;
  okWanted_ = false;
}

void MenuPanel::Show() {
  if (bottomBar) bottomBar->PlayIn();
  if (buttonHeader) buttonHeader->PlayIn();
}

void MenuPanel::ToggleToolsScrollView() {
  if (toolsScrollView) {
    if (bShowToolsScrollView) {
      toolsScrollView->PlayOut();
    } else {
      toolsScrollView->PlayIn();
    }
  }
  // Flips even when there is no list to animate, so the OK button's height still follows the flag.
  bShowToolsScrollView = !bShowToolsScrollView;
  UPorDown_OK();
}

void MenuPanel::UPorDown_OK() {
  if (!okButton) return;
  const float y = bShowToolsScrollView ? kOkHighY : kOkLowY;
  // The running move goes first, so that two tweens do not pull y towards different heights.
  okMove_.Kill();
  if (okButton->activeInHierarchy()) {
    okMove_ = ui::Tweens::DOLocalMoveY(okButton->transform(), y, kOkMoveSeconds);
    return;
  }
  // Tweens wait while their object is hidden; a hidden button goes straight
  // to its height, so it shows up in the right place.
  engine::Transform* t = okButton->transform();
  ui::RectTransform::SyncLayout(t);
  engine::Vector3 p = t->localPosition();
  p.y = y;
  t->SetLocalPosition(p);
}

void MenuPanel::ToggleMode(OperationMode mode) {
  if (bShowToolsScrollView) {
    if (toolsScrollView) toolsScrollView->PlayOut();
    bShowToolsScrollView = false;
    UPorDown_OK();
  }
  const char* path = nullptr;
  switch (mode) {
    case OperationMode::aim: path = "UI/Menu Panel/AimMeasureMode"; break;
    case OperationMode::corner: path = "UI/Menu Panel/CornerMeasureMode"; break;
    case OperationMode::choice: path = "UI/Menu Panel/SelectMode"; break;
    // OperationMode::none leaves here with icon and toast untouched, but an open list has already
    // been closed above.
    default: return;
  }
  if (modeIcon) modeIcon->sprite = engine::Resources::LoadSprite(path);
  if (modeToast) modeToast->ShowToast(ModeName(mode));
}

const char* MenuPanel::ModeName(OperationMode mode) {
  switch (mode) {
    case OperationMode::aim: return "准星模式";
    case OperationMode::corner: return "角点模式";
    case OperationMode::choice: return "选择模式";
    case OperationMode::none: break;
  }
  return "";
}

void MenuPanel::SetSelectedTool(const Tool& tool) {
  Halvorn::Global::tool = tool;
  SetToolIcon(tool.sprite);
}

void MenuPanel::SetToolIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (toolIcon) toolIcon->sprite = std::move(sprite);
}

void MenuPanel::ShoworHideOkButton() {
  okReady_ = true;
  okWanted_ = !okWanted_;
  // Activated before the delayed fade, because a tween waits while its object is hidden. On the
  // way out the button stays active until the fade has completed.
  if (okWanted_ && okButton) okButton->SetActive(true);
  // At most one start is pending, and PlayAnimation_OK reads okWanted_ only when it runs: a show
  // followed by a hide 0.05 s later gives a single fade, towards hidden.
  CancelInvoke("PlayAnimation_OK");
  Invoke("PlayAnimation_OK", kOkFadeDelay, [this] { PlayAnimation_OK(); });
}

void MenuPanel::ShowOkButton(bool show) {
  // Compared with the wanted state, not bOkBtnShow: a second ShowOkButton(true) during the fade-in
  // would otherwise turn the button back towards hidden.
  if (show != okWanted_) ShoworHideOkButton();
}

void MenuPanel::PlayAnimation_OK() {
  ui::Image* image = OkImage();
  if (!image) return;
  okFade_.Kill();
  const bool show = okWanted_;
  okFade_ = ui::Tweens::DOColor(image, show ? kOkShown : kOkHidden, kOkFadeSeconds).OnComplete([this, show] {
    if (show) {
      bOkBtnShow = true;
      return;
    }
    okButton->SetActive(false);
    bOkBtnShow = false;
    okMove_.Kill(true);
  });
}

void MenuPanel::HideOkButton() {
  okReady_ = true;
  bOkBtnShow = false;
  okWanted_ = false;
  CancelInvoke("PlayAnimation_OK");
  okFade_.Kill();
  if (!okButton) return;
  okButton->SetActive(false);
  // Alpha goes to 0 along with the hiding, so that the next show fades in from nothing instead of
  // appearing at once.
  if (ui::Image* image = OkImage()) image->color = kOkHidden;
  okMove_.Kill(true);
}
