#pragma once

namespace marbleth {

class Node;

// The look of the "user_name" pop-up: title, description, the name field
// ("nameField" with the text field "userNameText", and the red
// "placeHolderBG" behind it), the dice button ("diceButton"), the OK
// button ("okButton") and the note; its close button is the exit.
class PopUpUserNameView {
 public:
  static constexpr const char* kTemplate = "user_name";
  static Node* Build(Node* parent);
};

}  // namespace marbleth
