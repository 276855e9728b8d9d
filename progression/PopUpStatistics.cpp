/*
 * Gathers the player's figures and writes them into the statistics pop-up. Start localizes the
 * labels, then Collect adds up the current database and reads two counters from GameData, and
 * ShowFigures turns the result into text. The figures are a snapshot: nothing here refreshes them
 * while the pop-up is open. A new figure needs a field, a label line, a value line and a row in
 * PopUpStatisticsView.
 */
#include "progression/PopUpStatistics.h"

#include <cstdio>

#include "content/GameData.h"
#include "core/LevelsDataBase.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

// A value node that is unset or has no text is skipped, so a look may leave a figure out.
void ShowValue(Node* node, const std::string& value) {
  if (node && node->text()) Languagecontroller::ShowInLanguage(*node->text(), value);
}

}  // namespace

std::string StatisticsFigures::ProgressText() const {
  // Avoids dividing by zero. The text has no percent sign, and rounding can reach the top early:
  // 2999 of 3000 gives "100.0" with one question still open.
  if (totalQuestions <= 0) return "-";
  const float progress = static_cast<float>(solved) / static_cast<float>(totalQuestions) * 100.f;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(progress));
  return buffer;
}

// Levels of 10 and 12 questions with doneCount 10 and 4, the first one in state done, give 22
// questions, 14 solved, 8 unsolved, 1 level completed and "63.6".
StatisticsFigures PopUpStatistics::Collect(const LevelsDataBase* db) {
  StatisticsFigures figures;
  const GameData& data = GameData::Instance();
  // These two come from the player record, not from `db`, so they are filled in before the null
  // check and are the same for whichever database is passed.
  figures.hintsUsed = data.totalHintUsed;
  figures.fails = data.totalFails;
  if (!db) return figures;
  for (const LevelProgress& level : db->levelProgresses) {
    figures.totalQuestions += static_cast<int>(level.levels.size());
    figures.solved += level.doneCount;
    // Goes by the stored state, not by comparing doneCount with the number of questions.
    if (level.levelState == LevelState::done) ++figures.levelsCompleted;
  }
  return figures;
}

void PopUpStatistics::Start() {
  PopUp::Start();
  LocalizeLabels();
  ShowFigures(Collect(Utilities::GetCurrentDataBase()));
  if (backButton && backButton->button())
    backButton->button()->AddListener([this] { ClosePopUp(); });
}

void PopUpStatistics::LocalizeLabels() {
  Languagecontroller::Localize(settingsTitle, Languagecontroller::settings_statistics);
  Languagecontroller::Localize(totalQuestionsLabel,
                               Languagecontroller::settings_statistics_total_questions);
  Languagecontroller::Localize(solvedLabel, Languagecontroller::settings_statistics_solved);
  Languagecontroller::Localize(unsolvedLabel, Languagecontroller::settings_statistics_unsolved);
  Languagecontroller::Localize(gameProgressLabel,
                               Languagecontroller::settings_statistics_game_progress);
  Languagecontroller::Localize(hintsUsedLabel, Languagecontroller::settings_statistics_hints_used);
  Languagecontroller::Localize(failsLabel, Languagecontroller::settings_statistics_fails);
  Languagecontroller::Localize(levelsCompletedLabel,
                               Languagecontroller::settings_statistics_levels_completed);
  Languagecontroller::Localize(backButtonText, Languagecontroller::settings_statistics_back_button);
}

void PopUpStatistics::ShowFigures(const StatisticsFigures& figures) {
  ShowValue(totalQuestionsAmount, std::to_string(figures.totalQuestions));
  ShowValue(solveAmount, std::to_string(figures.solved));
  ShowValue(UnSolveAmount, std::to_string(figures.unsolved()));
  ShowValue(gameProgressAmount, figures.ProgressText());
  ShowValue(totalHintUsedAmount, std::to_string(figures.hintsUsed));
  ShowValue(totalFailsAmount, std::to_string(figures.fails));
  ShowValue(levelsCompletedAmount, std::to_string(figures.levelsCompleted));
}

}  // namespace marbleth
