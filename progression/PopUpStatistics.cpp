#include "progression/PopUpStatistics.h"

#include <cstdio>

#include "content/GameData.h"
#include "core/LevelsDataBase.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

void LocalizeNode(Node* node, const LanguageTexts& key) {
  if (node && node->text()) Languagecontroller::Localize(*node->text(), key);
}

void ShowValue(Node* node, const std::string& value) {
  if (node && node->text()) Languagecontroller::ShowInLanguage(*node->text(), value);
}

}  // namespace

std::string StatisticsFigures::ProgressText() const {
  if (totalQuestions <= 0) return "-";
  const float progress = static_cast<float>(solved) / static_cast<float>(totalQuestions) * 100.f;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(progress));
  return buffer;
}

StatisticsFigures PopUpStatistics::Collect(const LevelsDataBase* db) {
  StatisticsFigures figures;
  const GameData& data = GameData::Instance();
  figures.hintsUsed = data.totalHintUsed;
  figures.fails = data.totalFails;
  if (!db) return figures;
  for (const LevelProgress& level : db->levelProgresses) {
    figures.totalQuestions += static_cast<int>(level.levels.size());
    figures.solved += level.doneCount;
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
  LocalizeNode(settingsTitle, Languagecontroller::settings_statistics);
  LocalizeNode(totalQuestionsLabel, Languagecontroller::settings_statistics_total_questions);
  LocalizeNode(solvedLabel, Languagecontroller::settings_statistics_solved);
  LocalizeNode(unsolvedLabel, Languagecontroller::settings_statistics_unsolved);
  LocalizeNode(gameProgressLabel, Languagecontroller::settings_statistics_game_progress);
  LocalizeNode(hintsUsedLabel, Languagecontroller::settings_statistics_hints_used);
  LocalizeNode(failsLabel, Languagecontroller::settings_statistics_fails);
  LocalizeNode(levelsCompletedLabel, Languagecontroller::settings_statistics_levels_completed);
  LocalizeNode(backButtonText, Languagecontroller::settings_statistics_back_button);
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
