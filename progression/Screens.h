#pragma once

namespace marbleth {

// The main menu's full screens; the value is the index into its screen list.
enum class Screens : int {
  levels = 0,        // level map
  celebs = 1,        // question picker of one level
  gamePlay = 2,      // question screen
  luckyWheel = 3,    // lucky wheel
  leaderBoard = 4,   // leaderboards
  championQuiz = 5,  // champion quiz
};

constexpr int kScreenCount = 6;

}  // namespace marbleth
