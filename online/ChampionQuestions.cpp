/*
 * Decides when the champion quiz opens and builds its questions from the ordinary, non-VIP levels.
 * StartQuiz draws through GetListOfLevels, which takes questions out of a pool stored in the
 * database, then saves the quiz there and opens the game screen. Because the pool outlives a
 * single quiz, later quizzes avoid earlier draws until it is refilled.
 */
#include "online/ChampionQuestions.h"

#include "core/ChampionObject.h"
#include "core/GameConsts.h"
#include "core/LevelsDataBase.h"
#include "platform/IRandom.h"
#include "platform/Platform.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"

namespace marbleth {

int ChampionQuestions::GetStarsAmountToFinish() {
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (db == nullptr) return 0;
  int count = 0;
  for (const LevelProgress& level : db->levelProgresses) {
    // Each ordinary question adds one to the stars needed: levels of 10 and 15 questions require
    // 25.
    if (!level.isVip) count += static_cast<int>(level.levels.size());
  }
  return count;
}

bool ChampionQuestions::IsOpen() {
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  return db != nullptr && db->stars >= GetStarsAmountToFinish();
}

void ChampionQuestions::FillPool(LevelsDataBase& db) {
  std::vector<QuestionProgress> pool;
  for (const LevelProgress& level : db.levelProgresses) {
    if (level.isVip) continue;
    // Copies the questions, so drawing from the pool leaves the levels themselves unchanged.
    pool.insert(pool.end(), level.levels.begin(), level.levels.end());
  }
  db.championObjectQuestionList = std::move(pool);
}

std::vector<QuestionProgress> ChampionQuestions::GetListOfLevels(int n) {
  std::vector<QuestionProgress> drawn;
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (db == nullptr || n <= 0) return drawn;
  if (!db->championObjectQuestionList) FillPool(*db);
  // Refills even when exactly n remain. Asking for 10 with 12 left leaves 2; the next request for
  // 10 starts from the full set, and earlier questions can return.
  if (static_cast<size_t>(n) >= db->championObjectQuestionList->size()) FillPool(*db);
  std::vector<QuestionProgress>& pool = *db->championObjectQuestionList;
  IRandom* random = Platform::Get().random;
  // Stops early when the whole database holds fewer than n questions, so the result may be shorter
  // than asked.
  for (int i = 0; i < n && !pool.empty(); ++i) {
    const int size = static_cast<int>(pool.size());
    const int index = random != nullptr ? random->Range(0, size) : 0;
    const QuestionProgress& source = pool[static_cast<size_t>(index)];
    // Only the question's content is copied, so progress made on it in its level does not carry
    // over. The copying has to finish before the erase below, which invalidates `source`.
    QuestionProgress question;
    question.questionText = source.questionText;
    question.category = source.category;
    question.answer = source.answer;
    question.keyboardLang = source.keyboardLang;
    question.lifeNum = GameConsts::LIFE_NUM_VIP;
    drawn.push_back(std::move(question));
    pool.erase(pool.begin() + index);
  }
  return drawn;
}

bool ChampionQuestions::StartQuiz(int n, bool fromVideo) {
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (db == nullptr) return false;
  std::vector<QuestionProgress> questions = GetListOfLevels(n);
  if (questions.empty()) return false;  // a database without ordinary questions
  // Reached only with questions in hand, so a failed start leaves an existing quiz in place.
  ChampionObject quiz;
  quiz.levelProgress = LevelProgress{};
  quiz.levelProgress->levels = std::move(questions);
  quiz.isFromVideo = fromVideo;
  db->championObject = std::move(quiz);
  if (MainMenuController* menu = MainMenuController::instance) {
    menu->isChampionEnter = true;
    menu->GoToScreen(Screens::gamePlay);
  }
  return true;
}

}  // namespace marbleth
