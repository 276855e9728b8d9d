/*
 * Fills the question grid for the level chosen on the map and turns a tap on a cell into the index
 * of the question to play. OnEnable picks the level and draws the header; Start then builds the
 * cells, so LoadCells is skipped on the first enable and refreshes the existing cells on later
 * ones. levelProgress points into the current database and the tap listeners point into its
 * question vector, so neither vector may reallocate while the cells are in use.
 */
#include "progression/CelebScreen.h"

#include <string>

#include "content/GameData.h"
#include "core/LevelsDataBase.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/LayoutGroup.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/CelebCell.h"
#include "progression/ClueText.h"
#include "progression/LevelTitle.h"
#include "progression/MainMenuController.h"

namespace marbleth {

namespace {

// Answers null when there is no database or menu, or when the index is outside the list; OnEnable
// then leaves the screen as it was.
LevelProgress* ChosenLevel() {
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const MainMenuController* menu = MainMenuController::instance;
  if (!db || !menu) return nullptr;
  const int index = menu->currentLevelIndex;
  if (index < 0 || index >= static_cast<int>(db->levelProgresses.size())) return nullptr;
  return &db->levelProgresses[static_cast<size_t>(index)];
}

}  // namespace

int CelebScreen::LeadingDoneCount(const LevelProgress& level) {
  int count = 0;
  for (const QuestionProgress& question : level.levels) {
    if (!question.isDone) break;
    ++count;
  }
  return count;
}

void CelebScreen::OnEnable() {
  LevelProgress* level = ChosenLevel();
  if (!level) return;
  // Levels are compared by address. Coming back to the same one keeps the scroll offset, but the
  // header is redrawn either way because a question may have been solved in between.
  if (level != levelProgress) {
    levelProgress = level;
    ScrollToFirstUnsolved();
  }
  ShowHeader();
  if (isInitCells) LoadCells();
}

void CelebScreen::Start() {
  if (!levelProgress) return;
  CreateCells();
  isInitCells = true;
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const bool solvedOne = db && db->questionSolved > 0;
  // The finger is a hint for a player with nothing solved, so a solved count above zero or either
  // tutorial flag suppresses it.
  if (finishFingerTutorial || solvedOne || GameData::Instance().isFingerTutorial) return;
  if (!content || content->ChildCount() == 0 || !Engine::Get().templates().Has(fingerPointer))
    return;
  // On the first question's cell: the cell's own tap removes it.
  finger_ = Engine::Get().Instantiate(fingerPointer, content->Child(0))->Handle();
  finishFingerTutorial = true;
}

void CelebScreen::ScrollToFirstUnsolved() {
  if (!content || !gridLayoutGroup) return;
  // Integer division gives the full rows to skip. With 7 leading questions done, 7 / 3 = 2 rows;
  // for cells of 328 and a spacing of 24 the pitch is 352 and the offset 2 * 352 + 24 = 728, the
  // top edge of the third row. The added spacing stands for the grid's top padding, so the two
  // must stay equal.
  const int rows = LeadingDoneCount(*levelProgress) / kColumns;
  const float spacing = gridLayoutGroup->gridSpacing().y;
  const float pitch = gridLayoutGroup->cellSize().y + spacing;
  // Leftover drag momentum would carry the content away from the offset set next.
  if (scrollRect) scrollRect->StopMovement();
  content->SetAnchoredPosition({content->anchoredPosition().x, pitch * rows + spacing});
}

void CelebScreen::ShowHeader() {
  const LevelProgress& level = *levelProgress;
  if (levelNum && levelNum->text()) LevelTitle::Show(*levelNum->text(), level);
  int done = 0;
  for (const QuestionProgress& question : level.levels) done += question.isDone ? 1 : 0;
  const int total = static_cast<int>(level.levels.size());
  if (progressFill) {
    const float width = progressFill->sizeDelta().x;
    // The fill keeps its width and slides left by the undone share: 3 of 10 done on a 700 wide bar
    // gives x = -490. A level without questions counts as 0 and hides the fill.
    const float share = total > 0 ? static_cast<float>(done) / total : 0.f;
    progressFill->SetAnchoredPosition({-width * (1.f - share), progressFill->anchoredPosition().y});
  }
  if (levelProgresText && levelProgresText->text()) {
    levelProgresText->text()->SetText(
        Languagecontroller::LocalDigits(std::to_string(done) + "/" + std::to_string(total)));
  }
}

void CelebScreen::CreateCells() {
  if (!content || !levelProgress) return;
  Engine& engine = Engine::Get();
  // Starts at the current child count, so a second call adds just the missing cells.
  for (size_t i = content->ChildCount(); i < levelProgress->levels.size(); ++i)
    engine.Instantiate(cellTemplate, content);
  LoadCells();
}

void CelebScreen::LoadCells() {
  if (!content || !levelProgress) return;
  Engine& engine = Engine::Get();
  std::vector<QuestionProgress>& questions = levelProgress->levels;
  // Cells already going away do not count.
  std::vector<Node*> cells;
  for (size_t i = 0; i < content->ChildCount(); ++i) {
    if (!content->Child(i)->IsDestroyRequested()) cells.push_back(content->Child(i));
  }
  // Surplus cells go from the end, which keeps cell i paired with question i.
  while (cells.size() > questions.size()) {
    engine.Destroy(cells.back());
    cells.back()->SetActive(false);  // out of the grid at once
    cells.pop_back();
  }
  while (cells.size() < questions.size()) {
    Node* cell = engine.Instantiate(cellTemplate, content);
    if (!cell) return;
    cells.push_back(cell);
  }
  for (size_t i = 0; i < questions.size(); ++i) {
    Node* cell = cells[i];
    // The listener keeps this address, so the cells must be loaded again if the question vector is
    // ever resized.
    QuestionProgress* question = &questions[i];
    auto* view = cell->GetBehaviour<CelebCell>();
    if (view && view->emojiText) {
      ClueText::Show(*view->emojiText, question->questionText, EmojiTextType::selectLevel,
                     view->clueCentre);
    }
    if (view && view->doneImage) view->doneImage->SetActive(question->isDone);
    if (Button* button = cell->button()) {
      // Cells are reused between levels; without this a tap would also run the listeners of
      // earlier loads.
      button->RemoveAllListeners();
      button->AddListener([this, question] { CelebClick(question); });
    }
  }
}

void CelebScreen::RemoveFinger() {
  if (Node* finger = finger_.Get()) Engine::Get().Destroy(finger);
  finger_ = {};
}

void CelebScreen::CelebClick(QuestionProgress* question) {
  // Comes before the null checks, so the hint goes away on the first tap even when no screen can
  // be opened.
  RemoveFinger();
  SoundController::PlaySound("click");
  MainMenuController* menu = MainMenuController::instance;
  if (!menu || !levelProgress || !question) return;
  const auto& questions = levelProgress->levels;
  // The index is found by address, not by text, so two questions with the same clue stay distinct.
  for (size_t i = 0; i < questions.size(); ++i) {
    if (&questions[i] == question) menu->currentCelebIndex = static_cast<int>(i);
  }
  menu->GoToScreen(Screens::gamePlay);
}

}  // namespace marbleth
