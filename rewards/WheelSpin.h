#pragma once
#include <array>
#include <optional>

namespace marbleth {

// The arithmetic of one turn of the lucky wheel, free of nodes: where a turn
// stops, how it eases there and which piece a resting angle awards. Angles
// are degrees about the screen axis, counter-clockwise positive.
class WheelSpin {
 public:
  static constexpr int kPieceCount = 8;
  // Entry k is the angle at which piece k rests under the pointer.
  using SectorAngles = std::array<float, kPieceCount>;
  static constexpr SectorAngles kSectorAngles = {-90, -135, -180, -225, -270, -315, -360, -45};
  static constexpr int kMinTurns = 5;
  static constexpr int kMaxTurns = 7;  // inclusive

  // The angle a turn of `turns` full turns towards piece `piece` ends at:
  // sectors[piece] - 360 * turns.
  static float FinalAngle(const SectorAngles& sectors, int piece, int turns);
  // The eased share (0..1) of the turn at time share t: ease-out quadratic
  // when `randomChange` is 0, the smoother step 6t^5 - 15t^4 + 10t^3
  // otherwise; t and the result clamped to 0..1.
  static float Ease(float t, int randomChange);
  // Where the next turn starts: the remainder of the final angle by 360,
  // with the sign of the final angle (so in (-360, 0] for a turn back).
  static float RestAngle(float finalAngle);
  // The piece a resting angle awards: its whole-degree part matched against
  // the sector angles (0 counts as -360). None for any other angle.
  static std::optional<int> PieceForAngle(const SectorAngles& sectors, float restAngle);
};

}  // namespace marbleth
