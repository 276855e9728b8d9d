#pragma once
#include <string>

#include "progression/PopUp.h"

namespace marbleth {

class Node;
class TextInput;

// The "user_name" pop-up: the player picks the name other players see on
// the leaderboards, first before the boards open (isFirstEnterLeaderboard:
// leaving it also leaves the leaderboard screen), later to rename from the
// player's own row (the row makes it closable).
//
// The field (`userNameText`, a node with a TextInput): everything typed or
// pasted goes through OnValueChange, which keeps only the allowed
// characters; losing the focus (OnDeselect, also when OK is pressed) turns
// it upper case; Enter confirms.
class PopUpUserName : public PopUp {
 public:
  static constexpr int kMaxNameLength = 20;  // characters in the field

  Node* leaderboard_choose_name_title = nullptr;
  Node* leaderboard_choose_name_description = nullptr;
  Node* leaderboard_choose_name_button = nullptr;
  Node* leaderboard_choose_name_note = nullptr;
  Node* userNameText = nullptr;
  Node* exitButton = nullptr;
  Node* okButton = nullptr;
  Node* diceButton = nullptr;
  Node* placeHolderBG = nullptr;
  bool isFirstEnterLeaderboard = false;

  void Start() override;

  void GenerateRandomName();
  void OKButton();
  void OnValueChange(const std::string& value);
  void OnDeselect(const std::string& value);

  // The field's text ("" without a field).
  std::string FieldText() const;
  // Sets the field's text as the game does (no listeners run).
  void SetFieldText(const std::string& text);

 private:
  void Exit();
  void ReopenLeaderBoard();
  TextInput* Field() const;
};

}  // namespace marbleth
