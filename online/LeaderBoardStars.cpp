/*
 * Finds the best star count of a period across the content databases and moves a period on when a
 * reply rejects the held id. All state lives in the GameData singleton and is changed in place.
 * After ApplyNewPeriod accepts a week or month reply, GetLeaderBoardMostStars gives 0 for that
 * period until new stars are earned.
 */
#include "online/LeaderBoardStars.h"

#include <algorithm>

#include "content/GameData.h"

namespace marbleth {

int LeaderBoardStars::GetLeaderBoardMostStars(LeaderBoardTypeEnum type) {
  int most = 0;
  for (LevelsDataBase& db : GameData::Instance().levelsDataBase) {
    switch (type) {
      case LeaderBoardTypeEnum::week:
        most = std::max(most, db.weekStars);
        break;
      case LeaderBoardTypeEnum::month:
        most = std::max(most, db.monthStars);
        break;
      case LeaderBoardTypeEnum::allTime:
        db.allTimeStars = db.stars;
        most = std::max(most, db.stars);
        break;
    }
  }
  return most;
}

void LeaderBoardStars::ResetStarsInAlldataBases(LeaderBoardTypeEnum type) {
  for (LevelsDataBase& db : GameData::Instance().levelsDataBase) {
    if (type == LeaderBoardTypeEnum::week) db.weekStars = 0;
    if (type == LeaderBoardTypeEnum::month) db.monthStars = 0;
  }
}

LevelsDataBase* LeaderBoardStars::GetDataBaseWithMostStars() {
  LevelsDataBase* best = nullptr;
  for (LevelsDataBase& db : GameData::Instance().levelsDataBase) {
    // The strict comparison keeps the earlier entry: stars of 5, 9 and 9 pick the second database.
    if (!best || db.stars > best->stars) best = &db;
  }
  return best;
}

std::string& LeaderBoardStars::HeldId(LeaderBoardTypeEnum type) {
  GameData& data = GameData::Instance();
  switch (type) {
    case LeaderBoardTypeEnum::week:
      return data.weekId;
    case LeaderBoardTypeEnum::month:
      return data.monthId;
    case LeaderBoardTypeEnum::allTime:
      break;
  }
  return data.allTimeId;
}

bool LeaderBoardStars::ApplyNewPeriod(LeaderBoardTypeEnum type, const nlohmann::json& data) {
  if (!data.is_object()) return false;
  auto message = data.find("message");
  // The type is checked first because get_ref throws when the value is not a string.
  if (message == data.end() || !message->is_string() ||
      message->get_ref<const std::string&>() != kWrongLeaderboardId) {
    return false;
  }
  auto current = data.find("leaderboardId");
  if (current != data.end()) {
    // The service sends text; a number is taken as its decimal text.
    HeldId(type) = current->is_string() ? current->get<std::string>() : current->dump();
  }
  ResetStarsInAlldataBases(type);
  return true;
}

}  // namespace marbleth
