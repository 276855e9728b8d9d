#pragma once
#include <cstdint>
#include <string>

#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "notifications" collect pop-up, opened by the level map when a
// reminder bonus is due or a push message granted coins or hints. When it
// starts it gathers every due bonus (a one-time bonus is never due again)
// and the push counters (then reset), credits coins and free hints to the
// player record at once and shows the amount with the matching picture.
// Closing it flies the collected coins to the coin counter first.
class PopUpNotification : public PopUp {
 public:
  Node* AmountText = nullptr;
  Node* mainImage = nullptr;  // an icon text showing one of the pictures below
  std::string coinSprite = "1FA99";
  std::string hintsSprite = "1F4A1";
  std::string coinHintsSprite = "1F381";
  Node* notification_collect_popup_title = nullptr;
  Node* notification_collect_popup_description = nullptr;
  Node* notification_collect_popup_button = nullptr;
  Node* collectButton = nullptr;
  int32_t coinsToCollect = 0;
  int32_t hintsToCollent = 0;

  void Start() override;
  void ClosePopUp() override;

 private:
  void Localize();
  void Collect();
  void ShowPicture(const std::string& sprite);
  void ShowAmount(const std::string& text);

  bool flown_ = false;
};

}  // namespace marbleth
