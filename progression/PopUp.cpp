/*
 * Runs a pop-up from its show trigger to its destruction. Awake ties the clip's end event to
 * DestroyPopUp, Start wires the closing taps, and ClosePopUp blocks touches, triggers the hide
 * clip and notifies the manager without waiting for that clip to end.
 */
#include "progression/PopUp.h"

#include "platform/Engine.h"
#include "presentation/SoundController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

void PopUp::Awake() {
  if (Animator* animator = node()->animator()) {
    animator->OnEvent(kDestroyEvent, [this] { DestroyPopUp(); });
  }
}

void PopUp::Start() {
  if (canClosePopUp && closePopUpBlackButton && closePopUpBlackButton->button()) {
    closePopUpBlackButton->button()->AddListener([this] { ClosePopUp(); });
  }
  if (closeButton && closeButton->button()) {
    closeButton->button()->AddListener([this] { ClosePopUp(); });
  }
  if (Animator* animator = node()->animator()) animator->SetTrigger(kShowTrigger);
}

void PopUp::ClosePopUp() {
  if (closing_) return;  // one close per pop-up, or the queue would skip one
  closing_ = true;
  TouchDisable();
  SoundController::PlaySound("click");
  Animator* animator = node()->animator();
  // With no animator, or a trigger that is not accepted, no end event would come to destroy the
  // pop-up, so it is done here.
  if (!animator || !animator->SetTrigger(kHideTrigger)) DestroyPopUp();
  if (PopUpManager* manager = PopUpManager::Instance) manager->PopUpClose();
}

void PopUp::TouchDisable() {
  if (!closePopUpBlackButton) return;
  if (Button* button = closePopUpBlackButton->button()) button->RemoveAllListeners();
  if (Image* image = closePopUpBlackButton->image()) {
    image->SetColor(Color::Clear());
    image->SetRaycastTarget(true);
  }
  // Being the root's last child puts the cover above the panel and its buttons.
  closePopUpBlackButton->SetParent(node());
  closePopUpBlackButton->SetAsLastSibling();
}

void PopUp::DestroyPopUp() {
  Engine::Get().Destroy(node());
}

}  // namespace marbleth
