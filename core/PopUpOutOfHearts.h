#pragma once
#include <cstdint>

#include "progression/PopUp.h"

namespace marbleth {

class Node;
class Text;

// The out-of-hearts pop-up of the question on screen: the heart count, the
// countdown to the next heart (closing itself when it runs out), a full
// refill for coins and one heart for a rewarded video. Opened by the
// question screen when a press finds no hearts left; MainMenu's
// isOutOfHeartsOpen keeps a second one from opening while it is up.
// Main thread only.
class PopUpOutOfHearts : public PopUp {
 public:
  static inline PopUpOutOfHearts* Instance = nullptr;
  static constexpr int kDefaultRefillCost = 100;

  Text* hearthAmountText = nullptr;
  Text* hearthTimer = nullptr;
  int refillCost = kDefaultRefillCost;  // coins for a full refill
  Text* refillCostText = nullptr;
  float oneSec = 0;
  int64_t time = 0;  // seconds to the next heart
  Text* out_of_hearts_title = nullptr;
  Text* out_of_hearts_time_to_next = nullptr;
  Text* out_of_hearts_description = nullptr;
  Text* out_of_hearts_refill_button = nullptr;
  Text* out_of_hearts_video_button = nullptr;
  Node* refillButton = nullptr;
  Node* videoButton = nullptr;

  ~PopUpOutOfHearts() override;
  void Awake() override;
  // Texts, the countdown from the heart bar's, the refill price.
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Full refill for coins; opens the store when coins are short. Closes.
  void RefiellHearths();
  // One heart for a rewarded video, granted at the end of the frame the
  // reward arrives in; closes without a video.
  void Get1Heart();
  void ClosePopUp() override;
  // The question's hearts in the count text.
  void ShowHearts();

 private:
  void GrantOneHeart();
};

}  // namespace marbleth
