#pragma once
#include <string>

namespace marbleth {

class Node;
class PopUp;

// The common look of a pop-up: a full-screen dimmed button
// ("closePopUpBlackButton", 60 % black), a centred panel at most 960 wide
// ("panel") with its title in the accent colour ("title"), an optional
// close button at its top right ("closeButton") and a content area below
// the title ("content"). The root fades and the panel scales 0.8 -> 1 in
// 0.2 s on "Show", and back on "Hide", whose end destroys the pop-up.
struct PopUpFrame {
  Node* root = nullptr;
  Node* dim = nullptr;
  Node* panel = nullptr;
  Node* title = nullptr;
  Node* closeButton = nullptr;
  Node* content = nullptr;
};

class PopUpView {
 public:
  static constexpr float kAnimationSeconds = 0.2f;
  static constexpr float kStartScale = 0.8f;

  static PopUpFrame BuildFrame(Node* parent, const std::string& name, float panelHeight,
                               bool closeButton);
  // Hands the frame's parts to the pop-up behaviour.
  static void Bind(PopUp& popUp, const PopUpFrame& frame);

  // The "no_internet" pop-up.
  static constexpr const char* kNoInternetTemplate = "no_internet";
  static Node* BuildNoInternet(Node* parent);
};

}  // namespace marbleth
