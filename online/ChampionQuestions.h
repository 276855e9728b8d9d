#pragma once
#include <vector>

#include "core/QuestionProgress.h"

namespace marbleth {

struct LevelsDataBase;

// The rules of the daily champion quiz that need no screen: when it opens,
// drawing its questions from the database's pool, and starting a quiz.
// Everything works on the current content database.
class ChampionQuestions {
 public:
  ChampionQuestions() = delete;

  // Questions in the levels of the current database that are not VIP: the
  // star count that opens the quiz. 0 without a database.
  static int GetStarsAmountToFinish();
  // Whether the current database's stars have reached that count.
  static bool IsOpen();

  // Up to `n` new questions for a quiz, drawn uniformly at random from the
  // database's pool (made from every non-VIP question, level by level, when
  // there is none, and made again when `n` is at least its size). Drawn
  // questions leave the pool, so quizzes do not repeat questions until it is
  // refilled. The new records copy the clue, category, answer and keyboard
  // and start with LIFE_NUM_VIP hearts; the rest keeps its defaults.
  static std::vector<QuestionProgress> GetListOfLevels(int n);

  // Starts a quiz of `n` drawn questions: it replaces the database's quiz,
  // the main menu enters champion mode and goes to the question screen.
  // `fromVideo` marks the one-question quiz a video paid for (no prize).
  // False (and nothing changes) when there is no database or nothing to
  // draw.
  static bool StartQuiz(int n, bool fromVideo);

 private:
  static void FillPool(LevelsDataBase& db);
};

}  // namespace marbleth
