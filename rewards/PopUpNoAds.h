#pragma once
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "no_ads" pop-up: no video is ready. Its button only closes it (the
// feature that asked has already had its no-video action).
class PopUpNoAds : public PopUp {
 public:
  Node* title = nullptr;
  Node* tryAgainText = nullptr;
  Node* tryAgainButton = nullptr;

  void Start() override;
};

}  // namespace marbleth
