/*
 * Looks the overlay up by name under the menu's canvas on each call and keeps no pointer, so
 * without a menu Show does nothing and IsShown answers false.
 */
#include "online/LoadingHelper.h"

#include "platform/Node.h"
#include "progression/MainMenuController.h"

namespace marbleth {

namespace {

Node* Overlay() {
  MainMenuController* menu = MainMenuController::instance;
  if (!menu || !menu->mainCanvas) return nullptr;
  return menu->mainCanvas->FindDeep(LoadingHelper::kNodeName);
}

}  // namespace

void LoadingHelper::Show(bool shown) {
  if (Node* overlay = Overlay()) overlay->SetActive(shown);
}

bool LoadingHelper::IsShown() {
  Node* overlay = Overlay();
  return overlay && overlay->ActiveSelf();
}

}  // namespace marbleth
