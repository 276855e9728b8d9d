#pragma once
#include <cstdint>

namespace marbleth {

// The three board periods; the values are also the board types on the wire.
enum class LeaderBoardTypeEnum : int32_t { allTime = 10, week = 11, month = 12 };

// The six boards the leaderboard screen caches, in this order.
enum class LeaderBoardListIndex : int32_t {
  leaderBoardUsersGlobalWeek = 0,
  leaderBoardUsersGlobalMonth = 1,
  leaderBoardUsersGlobalAllTime = 2,
  leaderBoardUsersLocalWeek = 3,
  leaderBoardUsersLocalMonth = 4,
  leaderBoardUsersLocalAllTime = 5,
};

constexpr int kLeaderBoardCount = 6;

// The periods in the order the game sends them: all time, week, month.
constexpr LeaderBoardTypeEnum kLeaderBoardTypes[] = {
    LeaderBoardTypeEnum::allTime, LeaderBoardTypeEnum::week, LeaderBoardTypeEnum::month};

}  // namespace marbleth
