#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace marbleth {

// One row of a board.
struct LeaderBoardPlayerStats {
  int32_t stars = 0;
  std::string userName;
  std::string countryCode;  // two letters for the flag; may be empty
  bool isVIP = false;       // the name in the special style, with a moving shine
  bool isUser = false;      // this row is the player
  bool isHelpCell = false;  // an empty filler row
};

// One cached board: its rows best first (plus fillers), the player's own
// row shown pinned at the bottom, the player's place from the service
// (from 0, -1 when not on the board) and the index of the player's row
// among the rows (-1 when not among them).
struct LeaderBoardObject {
  std::vector<LeaderBoardPlayerStats> LeaderBoard;
  LeaderBoardPlayerStats playerStats;
  int32_t userPlace = -1;
  int32_t userIndex = -1;
};

}  // namespace marbleth
