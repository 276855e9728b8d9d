#pragma once
#include <string>

#include "progression/PopUp.h"

namespace marbleth {

class Node;
struct KeyEvent;

// The "user_name" pop-up: the player picks the name other players see on
// the leaderboards, first before the boards open (isFirstEnterLeaderboard:
// leaving it also leaves the leaderboard screen), later to rename from the
// player's own row (the row makes it closable).
//
// The field: everything typed or pasted goes through OnValueChange, which
// keeps only the allowed characters; losing the focus (OnDeselect, also
// when OK is pressed) turns it upper case. The field's text lives here and
// is shown in `userNameText`; the keys typed on a keyboard reach it
// while the pop-up is open (printable keys add, Backspace removes,
// Enter confirms).
class PopUpUserName : public PopUp {
 public:
  Node* leaderboard_choose_name_title = nullptr;
  Node* leaderboard_choose_name_description = nullptr;
  Node* leaderboard_choose_name_button = nullptr;
  Node* leaderboard_choose_name_note = nullptr;
  Node* leaderboard_choose_name_placeholder = nullptr;
  Node* userNameText = nullptr;
  Node* exitButton = nullptr;
  Node* okButton = nullptr;
  Node* diceButton = nullptr;
  Node* placeHolderBG = nullptr;
  bool isFirstEnterLeaderboard = false;

  void Start() override;
  void OnDisable() override;

  void GenerateRandomName();
  void OKButton();
  void OnValueChange(const std::string& value);
  void OnDeselect(const std::string& value);

  const std::string& FieldText() const { return fieldText_; }
  // Sets the field's text as the game does (no listeners run).
  void SetFieldText(const std::string& text);

 private:
  void Exit();
  void OnKey(const KeyEvent& event);
  void ReopenLeaderBoard();

  std::string fieldText_;
  int keyListener_ = 0;
};

}  // namespace marbleth
