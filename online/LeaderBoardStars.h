#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "online/LeaderBoardTypeEnum.h"

namespace marbleth {

struct LevelsDataBase;

// The scores the player has on each board period, and the period ids the
// game holds for them, all in the player record (GameData).
class LeaderBoardStars {
 public:
  static constexpr const char* kWrongLeaderboardId = "wrong leaderboard id";

  // The best of all content databases: weekStars (week), monthStars
  // (month) or stars (all time; each allTimeStars is first set to its
  // stars). 0 without a database.
  static int GetLeaderBoardMostStars(LeaderBoardTypeEnum type);
  // week: every weekStars to 0; month: every monthStars to 0; all time:
  // nothing.
  static void ResetStarsInAlldataBases(LeaderBoardTypeEnum type);
  // The database with the most stars, the earliest on a tie; null without one.
  static LevelsDataBase* GetDataBaseWithMostStars();

  // The period id held for the type (allTimeId, weekId, monthId).
  static std::string& HeldId(LeaderBoardTypeEnum type);
  // The new-period rule for the `data` of an update or id reply: when its
  // message is "wrong leaderboard id", stores data.leaderboardId as the held
  // id, resets that period's stars and returns true. Anything else changes
  // nothing and returns false.
  static bool ApplyNewPeriod(LeaderBoardTypeEnum type, const nlohmann::json& data);
};

}  // namespace marbleth
