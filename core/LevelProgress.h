#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelState.h"
#include "core/QuestionProgress.h"

namespace marbleth {

// One level, a group of questions. Plain data; fields in stored order.
struct LevelProgress {
  std::string imageName;
  std::string title = " ";
  std::optional<std::map<std::string, std::string>> titleLang;
  bool isSpecialLevel = false;
  bool isVip = false;
  int levelNum = 0;
  int order = 0;
  int topicId = 0;
  int doneCount = 0;
  int starAmount = 0;
  int coinAmount = 0;
  LevelState levelState = LevelState::locked;
  std::vector<QuestionProgress> levels;
  int id = 0;

  bool operator==(const LevelProgress&) const = default;
};

}  // namespace marbleth
