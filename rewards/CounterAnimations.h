#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace marbleth {

class Node;

// Flying coins and stars from where a reward was earned to the counters.
// The reward is booked by the caller; the counters catch up as the
// pictures arrive (CoinAnim, StarAnim).
//
// Paths are curves: a coin flies along a cubic curve whose two middle
// control points are one random point near the start; a star bends
// through a point left of the screen's centre. Offsets are in scene units
// of one tenth of the reference height (kSceneUnit canvas units).
class CounterAnimations {
 public:
  static constexpr float kSceneUnit = 192.f;
  static constexpr float kFlightScale = 1.5f;
  static constexpr float kCoinOffset = 1.3f;  // scene units, each axis
  static constexpr float kCoinMinSeconds = 1.0f;
  static constexpr float kCoinMaxSeconds = 1.7f;
  static constexpr float kStarSeconds = 1.4f;
  static constexpr Vec2 kStarBend{-1.5f, 0.f};  // scene units from the canvas centre

  // Flies coins carrying `amount` in all from `start` to `target`, made
  // from `coinTemplate` under `parent`; nothing for amount <= 0. All start
  // in this frame.
  static void Animation(const std::string& coinTemplate, Node* start, Node* parent, Node* target,
                        int64_t amount);
  // What each coin carries: up to 18 coins of 1; above that 18 coins of
  // amount / 18 and (amount mod 18) coins of 1.
  static std::vector<int64_t> CoinShares(int64_t amount);
  // Sends one coin (already placed at `from`, canvas units) to the target.
  static void CoinAnim(Node* coin, Vec2 from, Node* target, int64_t amountPerCoin);
  // One star carrying `amount`.
  static void StarAnimation(const std::string& starTemplate, Node* start, Node* parent,
                            Node* target, int64_t amount);

  // Places the node's pivot on a canvas point (bottom-left origin) under
  // its present parent.
  static void PlaceAt(Node* node, Vec2 canvasPoint);
  static Vec2 CenterOf(Node* node);
};

}  // namespace marbleth
