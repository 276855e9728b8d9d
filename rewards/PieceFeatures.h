#pragma once
#include <string>

#include "platform/Math.h"

namespace marbleth {

// What a wheel piece grants.
enum class RewardEnum : int { Coins = 0, life = 1 };

// One piece of the lucky wheel, set up with the screen. The background is
// a named shape drawn in the piece's own colour; the icon an emoji picture.
struct PieceFeatures {
  RewardEnum rewardCategory = RewardEnum::Coins;
  std::string backgroundSprite = "circle";
  std::string rewardIcon;
  // Coins granted by a Coins piece; shown (short form) on every piece but a
  // life piece.
  int originalReward = 0;
  Color backgroundColor = Color::White();
  Color textColor = Color::Black();
};

}  // namespace marbleth
