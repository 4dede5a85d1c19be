/*
 * ShowToast and the delayed _Hide both go through SetShown, which switches the object and its
 * children together.
 */
#include "common/Toast.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/Text.h"

namespace Common {

void Toast::Awake() { FindChildren(); }

void Toast::Start() {
  if (!shownOnce_) _Hide();
}

void Toast::FindChildren() {
  if (!m_Image)
    if (engine::Transform* t = transform()->Find("Image")) m_Image = t->gameObject();
  if (!m_Text)
    if (engine::Transform* t = transform()->Find("Text")) m_Text = t->gameObject();
}

void Toast::SetShown(bool shown) {
  if (m_Image) m_Image->SetActive(shown);
  if (m_Text) m_Text->SetActive(shown);
  gameObject()->SetActive(shown);
}

void Toast::ShowToast(const std::string& message) {
  // Needed here too, since a message may be shown before Awake has run.
  FindChildren();
  shownOnce_ = true;
  // Drops the hide still pending from an earlier message: with messages at 0 s and 1 s the toast
  // goes at 2.5 s, not 1.5 s.
  CancelInvoke("_Hide");
  SetShown(true);
  if (ui::Text* text = m_Text ? m_Text->GetComponent<ui::Text>() : nullptr) {
    text->text = message;
  } else {
    engine::Log::Warning("Toast '" + gameObject()->name() + "': no \"Text\" child to show \"" + message + "\"");
  }
  Invoke("_Hide", kShowSeconds, [this] { _Hide(); });
}

void Toast::_Hide() { SetShown(false); }

}  // namespace Common
