#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// The inline rating strip of five stars, on the question screen
// (isGameplay) and above the level map. A rating below minimumRateUsStars
// opens "rate_us" and closes the strip; a higher one records the rating
// (isRateUs, the "rate_us" event) and runs the review prompt under the
// game-wide loading overlay, then removes the strip. Closing it keeps it
// away until the main menu is created again.
class FlowingRateUs : public Behaviour {
 public:
  Node* starAnimator = nullptr;  // the row of stars
  bool isGameplay = false;
  Node* rate_us_title = nullptr;
  Node* closeButton = nullptr;

  void OnEnable() override;
  void TextsLocalize();
  void StarClick(int n);
  void CloseClick();

  bool mirrored() const { return mirrored_; }

 private:
  void RemoveStrip();
  bool mirrored_ = false;
  bool wired_ = false;
  bool reviewing_ = false;
};

}  // namespace marbleth
