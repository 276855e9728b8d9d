/*
 * Picks the stop angle, eases towards it and maps the resting angle back to a piece. Piece 2 with
 * 5 turns ends at -180 - 1800 = -1980, rests at -180 and is found as piece 2 again.
 */
#include "rewards/WheelSpin.h"

#include <algorithm>
#include <cmath>

namespace marbleth {

float WheelSpin::FinalAngle(const SectorAngles& sectors, int piece, int turns) {
  return sectors[static_cast<size_t>(piece)] - 360.f * static_cast<float>(turns);
}

float WheelSpin::Ease(float t, int randomChange) {
  t = std::clamp(t, 0.f, 1.f);
  float e = 0;
  if (randomChange == 0) {
    e = 1 - (1 - t) * (1 - t);
  } else {
    e = t * t * t * (t * (6 * t - 15) + 10);
  }
  return std::clamp(e, 0.f, 1.f);
}

float WheelSpin::RestAngle(float finalAngle) {
  return std::fmod(finalAngle, 360.f);
}

std::optional<int> WheelSpin::PieceForAngle(const SectorAngles& sectors, float restAngle) {
  int whole = static_cast<int>(restAngle);  // truncation, as the pieces sit on whole degrees
  // Piece 6 sits at -360, but RestAngle turns its final angle into 0, so 0 has to be mapped back.
  if (whole == 0) whole = -360;
  for (int k = 0; k < kPieceCount; ++k) {
    if (static_cast<int>(sectors[static_cast<size_t>(k)]) == whole) return k;
  }
  return std::nullopt;
}

}  // namespace marbleth
