/*
 * Builds the message dialog on the shared modal frame, putting an empty title and content text
 * into Dialog's fields and routing both buttons to its handlers.
 */
#include "DialogTemplate.h"

#include "ModalFrame.h"
#include "UiBuild.h"
#include "common/Dialog.h"
#include "engine/GameObject.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace scenes {

engine::Template DialogTemplate() {
  return engine::Template{"Dialog", [](engine::GameObject& root) {
    const ModalFrame frame = BuildModalFrame(root, 310, "");
    auto* dialog = root.AddComponent<Dialog>();
    dialog->title = frame.title;

    engine::GameObject* content = ui::CreateUIObject("Content", frame.panel->transform());
    // Insets of 50 at the sides, 170 below and 150 above leave 800 x 300 in the 900 x 620 panel.
    Layout(content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 170}, {-50, -150});
    dialog->content = CenteredLabel(content, "", 40, {0.2f, 0.2f, 0.2f, 1});

    dialog->cancelButton = frame.cancelButton;
    dialog->okButton = frame.okButton;
    dialog->cancelButton->onClick.Add([dialog] { dialog->OnCancel(); });
    dialog->okButton->onClick.Add([dialog] { dialog->OnOk(); });
  }};
}

}  // namespace scenes
