/*
 * Writes what the measuring controller holds to a draft whenever it reports a change, and at
 * start-up offers a draft found in the data folder. Start subscribes Keep to MeasuringChanged,
 * loads the draft and hands a non-empty one to Offer, whose dialog leads to Continue or Decline.
 * offerOpen_ ties the two halves together: while it is set Keep returns at once, so a change made
 * behind the dialog cannot overwrite the draft being offered.
 */
#include "measure/MeasuringDraftKeeper.h"

#include <filesystem>
#include <optional>

#include "common/Dialog.h"
#include "device/LocalClock.h"
#include "device/Phone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "files/AtomicFile.h"
#include "measure/GosManager.h"
#include "measure/ToolsLoader.h"
#include "model/Global.h"
#include "storage/LayoutWriter.h"
#include "storage/LocalDateTime.h"
#include "storage/MeasuringDraft.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using Halvorn::Global;

namespace {

// An empty path stands for having no current phone; Start skips the clean-up for it and Keep stops
// before saving.
std::filesystem::path DataFolder() {
  return device::Phone::HasCurrent() ? device::Phone::Current().persistentDataPath() : std::filesystem::path{};
}

std::string NowText() {
  const device::LocalClock clock = device::LocalClock::Phone();
  return LayoutWriter::TimeText(LocalDateTime::From(clock.ToLocal(clock.Now())));
}

}  // namespace

void MeasuringDraftKeeper::Start() {
  if (!gosManager) {
    engine::Log::Error("MeasuringDraftKeeper: no measuring controller; nothing measured is kept");
    return;
  }
  // The lambda holds a bare this, so OnDestroy must take it out again; changed_ keeps the token
  // for that, with 0 meaning not subscribed.
  changed_ = gosManager->MeasuringChanged.Add([this] { Keep(); });
  const std::filesystem::path folder = DataFolder();
  // A phone that ended the app while the draft was being replaced may have
  // left the new draft's temporary file; it goes now, not at the next write.
  if (!folder.empty()) files::AtomicFile::RemoveStaleTemporaries(folder);
  std::optional<MeasuringDraft> draft = MeasuringDraft::Load(folder);
  if (!draft) return;
  // A draft with nothing in it would rebuild nothing, so it is removed instead of offered.
  if (draft->state.empty()) {
    MeasuringDraft::Remove(folder);
    return;
  }
  Offer(*draft);
}

void MeasuringDraftKeeper::OnDestroy() {
  if (gosManager && changed_) gosManager->MeasuringChanged.Remove(changed_);
  changed_ = 0;
}

void MeasuringDraftKeeper::Keep() {
  if (offerOpen_ || !gosManager) return;
  const std::filesystem::path folder = DataFolder();
  MeasuringDraft draft;
  draft.state = gosManager->Capture();
  if (draft.state.empty()) {
    MeasuringDraft::Remove(folder);
    Global::bUnsavedSegments = false;
    return;
  }
  // Set before the folder test, so that the flag also tells of unsaved work on a phone that cannot
  // store it.
  Global::bUnsavedSegments = true;
  if (folder.empty()) return;  // a phone without storage keeps no draft
  // With no tool chosen the name is empty, and Continue then leaves the selection alone.
  draft.toolName = Global::tool ? Global::tool->name : std::string();
  draft.northAngle = Global::northAngle;
  draft.measuredAt = NowText();
  if (MeasuringDraft::Save(folder, draft))
    engine::Log::Info("MeasuringDraft: kept " + std::to_string(draft.state.segments.size()) + " segments");
}

void MeasuringDraftKeeper::Offer(const MeasuringDraft& draft) {
  engine::GameObject* go = _canvas && _dialog ? engine::Instantiate(_dialog, _canvas->transform()) : nullptr;
  Dialog* dialog = go ? go->GetComponent<Dialog>() : nullptr;
  if (!dialog) {
    // Kept for the next start rather than lost.
    engine::Log::Error("MeasuringDraftKeeper: no dialog to offer the draft; it stays for the next start");
    if (go) runtime().Destroy(go);
    return;
  }
  go->transform()->SetLocalScale(engine::Vector3::one());
  ui::RectTransform* rect = ui::RectTransform::Of(go);
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
  offerOpen_ = true;
  // The dialog is an object of its own under the canvas and its buttons may be pressed after this
  // component is gone. alive_ goes with this object, so an expired pointer turns the handler into
  // a no-op. The draft is captured by value because the one Start passes in ends with Start.
  std::weak_ptr<bool> alive = alive_;
  dialog->OkEvent.Add([this, alive, draft] {
    if (!alive.expired()) Continue(draft);
  });
  dialog->CancelEvent.Add([this, alive] {
    if (!alive.expired()) Decline();
  });
  dialog->Show(kOffer, "提示信息", Dialog::MB_OK | Dialog::MB_CANCEL);
  // When it was measured, on a line of its own above the buttons, so the
  // question stays the dialog's whole content.
  engine::Transform* panel = dialog->content ? dialog->content->transform()->parent() : nullptr;
  if (panel) {
    engine::GameObject* when = ui::CreateUIObject("MeasuredAt", panel);
    ui::RectTransform* r = ui::RectTransform::Of(when);
    // Anchored to the panel's bottom edge: the line starts and ends 40 in from the sides and spans
    // heights 165 to 215, a strip 50 high.
    r->SetAnchors({0, 0}, {1, 0});
    r->SetPivot({0.5f, 0});
    r->SetOffsetMin({40, 165});
    r->SetOffsetMax({-40, 215});
    auto* text = when->AddComponent<ui::Text>();
    text->text = kMeasuredAt + draft.measuredAt;
    text->fontSize = 36;
    text->color = {0.45f, 0.45f, 0.45f, 1};
    text->alignment = ui::TextAlignment::MiddleCenter;
    text->raycastTarget = false;
  }
}

void MeasuringDraftKeeper::Continue(const MeasuringDraft& draft) {
  offerOpen_ = false;
  // A name the catalog no longer has only logs a warning; the segments and the north angle are
  // still restored.
  if (!draft.toolName.empty() && toolsLoader && !toolsLoader->Select(draft.toolName))
    engine::Log::Warning("MeasuringDraftKeeper: the catalog has no tool '" + draft.toolName + "'; tool kept");
  Global::northAngle = draft.northAngle;
  Global::bNorthAngleHeld = true;
  gosManager->Rebuild(draft.state);  // the file stays as it is, time and all, until the next change
  Global::bUnsavedSegments = true;
}

void MeasuringDraftKeeper::Decline() {
  offerOpen_ = false;
  MeasuringDraft::Remove(DataFolder());
  Global::bUnsavedSegments = false;
}
