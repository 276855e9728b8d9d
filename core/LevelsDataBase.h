#pragma once
#include <optional>
#include <vector>

#include "core/ChampionObject.h"
#include "core/DataBase.h"
#include "core/LevelProgress.h"

namespace marbleth {

// One content database with the player's progress in it. Plain data; fields
// in stored order.
struct LevelsDataBase {
  std::vector<LevelProgress> levelProgresses;
  int dataBase = static_cast<int>(DataBase::data_en);
  int version = 0;
  int stars = 0;
  int questionSolved = 0;
  int allTimeStars = 0;
  int weekStars = 0;
  int monthStars = 0;
  std::optional<ChampionObject> championObject;
  int championQuestionSolvedDay = 0;
  std::optional<std::vector<QuestionProgress>> championObjectQuestionList;

  bool operator==(const LevelsDataBase&) const = default;
};

}  // namespace marbleth
