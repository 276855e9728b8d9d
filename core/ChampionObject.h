#pragma once
#include <optional>

#include "core/LevelProgress.h"

namespace marbleth {

// A champion quiz under way. Plain data; fields in stored order.
struct ChampionObject {
  int questionSolved = 0;
  std::optional<LevelProgress> levelProgress;
  bool needsToTakePrize = false;
  bool isFromVideo = false;
  bool needsToDelete = false;

  bool operator==(const ChampionObject&) const = default;
};

}  // namespace marbleth
