#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "online/LeaderBoardObject.h"
#include "platform/Behaviour.h"

namespace marbleth {

class Node;
class Tween;

// One row of the leaderboard list (and the pinned row of the player's own
// place). Its look comes from LeaderBoardView, which fills the fields.
class LeaderBoardCell : public Behaviour {
 public:
  static constexpr int kLastShownPlace = 19999;  // larger indices show "---"
  static constexpr float kShineSeconds = 2.5f;
  static constexpr float kUserNameWidth = 375;
  static constexpr float kOtherNameWidth = 445;
  static constexpr float kNameHeight = 90;

  Node* rowBackground = nullptr;
  Node* highlight = nullptr;
  Node* placeText = nullptr;
  Node* medalOne = nullptr;
  Node* medalTwo = nullptr;
  Node* medalThree = nullptr;
  Node* nameText = nullptr;
  Node* shine = nullptr;
  Node* starsText = nullptr;
  Node* flag = nullptr;
  Node* editIcon = nullptr;
  int index = -1;

  // Fills the row with `stats` at list index `index` (the place is index+1).
  void ConfigureCell(const LeaderBoardPlayerStats& stats, int index);
  // Puts the shine at (x, y) within the name box.
  void MoveShine(float x, float y);
  // A row configured while hidden (the list fills its cells hidden, then
  // shows them) starts its shine when it is shown.
  void OnEnable() override;
  void OnDisable() override;

  // "1" for index 0; "---" for -1 and for indices past 19998.
  static std::string PlaceText(int index);
  // How far the shine travels over a name of that many characters.
  static float ShineDistance(std::size_t nameLength);

 private:
  void StartShine(const std::string& name);
  void StopShine();
  void SetUserLook(bool isUser);

  std::shared_ptr<Tween> shineTween_;
  std::string shineName_;  // the special name the shine sweeps; empty: none
};

}  // namespace marbleth
