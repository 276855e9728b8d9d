#pragma once
#include <functional>

#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "no_internet" pop-up: a message, and a try-again button that asks for
// the network time again, runs `action` (if any) and closes.
class PopUpNoInternet : public PopUp {
 public:
  Node* mainText = nullptr;
  Node* tryAgainText = nullptr;
  Node* title = nullptr;
  Node* tryAgainButton = nullptr;
  std::function<void()> action;

  void Start() override;
  void TryAgainNotLoading();
};

}  // namespace marbleth
