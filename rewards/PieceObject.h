#pragma once
#include "platform/Behaviour.h"
#include "rewards/PieceFeatures.h"

namespace marbleth {

class Node;

// One piece on the lucky wheel: its background, icon and amount text.
class PieceObject : public Behaviour {
 public:
  Node* backgroundImage = nullptr;
  Node* rewardIcon = nullptr;
  Node* rewardAmount = nullptr;
  RewardEnum rewardCategory = RewardEnum::Coins;
  int index = 0;

  // Shows piece `pieceNumber` as `features` describe it: the background in
  // the piece's own colour, the icon, and the amount in short form (a life
  // piece shows the localized "REFILL" text instead).
  void SetValues(int pieceNumber, const PieceFeatures& features);
};

}  // namespace marbleth
