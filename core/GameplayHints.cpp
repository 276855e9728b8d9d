// Gameplay: the hint button.
#include <algorithm>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayServices.h"
#include "core/Letter.h"
#include "core/WordleGame.h"
#include "platform/Engine.h"
#include "platform/IRandom.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

void Gameplay::HintHandle() {
  const GameData& data = GameData::Instance();
  const bool free = data.freeHintsAmount > 0;
  if (hintFree != nullptr) hintFree->SetActive(free);
  if (hintCoin != nullptr) hintCoin->SetActive(!free);
  if (free && hintCostFree != nullptr)
    hintCostFree->SetText(Languagecontroller::LocalDigits(data.freeHintsAmount));
  if (!free && hintCostCoin != nullptr) {
    hintCostCoin->SetText(Languagecontroller::LocalDigits(FireStoreData::Instance().hintCost));
  }
}

bool Gameplay::PayForHint() {
  GameData& data = GameData::Instance();
  if (data.freeHintsAmount > 0) {
    data.freeHintsAmount -= 1;
    if (hintCostFree != nullptr)
      hintCostFree->SetText(Languagecontroller::LocalDigits(data.freeHintsAmount));
    return true;
  }
  const int cost = FireStoreData::Instance().hintCost;
  if (data.coins < cost) {
    GameplayServices::OpenStore();
    return false;
  }
  data.coins -= cost;
  data.totalCoinsSpend += cost;
  GameplayServices::UpdateCoins();
  return true;
}

int Gameplay::DrawHintSlot() const {
  const std::vector<ColorLetterState>& colours = *questionProgress->wordColorState;
  const int slots = static_cast<int>(std::min(colours.size(), tilesObjects.size()));
  // Uniform over the slots that are not green (the same as drawing again
  // until one is not green, without an endless loop on a solved board).
  std::vector<int> open;
  for (int i = 0; i < slots; ++i) {
    if (colours[static_cast<size_t>(i)] != ColorLetterState::green) open.push_back(i);
  }
  if (open.empty()) return -1;
  IRandom* random = Platform::Get().random;
  if (random == nullptr) return open.front();
  int slot = -1;
  while (slot < 0 || colours[static_cast<size_t>(slot)] == ColorLetterState::green) {
    slot = random->Range(0, slots);
  }
  return slot;
}

void Gameplay::Hint() {
  if (questionProgress == nullptr || !questionProgress->word) return;
  if (!EnoughLife()) return;
  const int randomIndex = DrawHintSlot();
  // A solved board has nothing to reveal, and nothing is charged for it.
  if (randomIndex < 0) return;
  if (!PayForHint()) return;
  GameData::Instance().totalHintUsed += 1;
  RemoveFinger();

  const Char wanted = WordleGame::GetLetterInIndex(randomIndex);
  std::vector<Letter*> candidates;
  for (Letter* key : keyboardObjects) {
    if (FirstCodePoint(key->GetLetter()) == wanted &&
        key->GetColorState() != ColorLetterState::green) {
      candidates.push_back(key);
    }
  }
  Letter* chosen =
      candidates.size() == 1 ? candidates.front() : HintFewLetterLogic(candidates, randomIndex);
  if (chosen == nullptr) {
    HintHandle();
    SaveAfterHint();
    return;
  }
  QuestionProgress& q = *questionProgress;
  const auto slot = static_cast<size_t>(randomIndex);
  Letter* occupant = LetterOnTile(randomIndex);
  if ((*q.word)[slot] != U'\0' && occupant != nullptr && occupant != chosen) occupant->OnClick();
  if (!chosen->IsKeyBoard() && chosen->GetTileIndex() != randomIndex) chosen->OnClick();

  PlaceOnTile(chosen, randomIndex);
  chosen->SetGreen();
  (*q.word)[slot] = FirstCodePoint(chosen->GetLetter());
  (*q.wordColorState)[slot] = ColorLetterState::green;
  (*q.lettersColorState)[static_cast<size_t>(chosen->GetKeyBoardIndex())] = ColorLetterState::green;
  ActiveStepButtons();
  if (WordleGame::IsFinishTry()) CheckTry();
  HintHandle();
  SaveAfterHint();
}

void Gameplay::SaveAfterHint() {
  // A paid hint is written at once, so a reload cannot undo its price or its
  // letter; a hint that solved the question was already written by the solve.
  if (questionProgress != nullptr && questionProgress->isDone) return;
  GameplayServices::SaveData();
}

Letter* Gameplay::HintFewLetterLogic(std::vector<Letter*> letters, int randomIndex) {
  for (Letter* key : letters) {
    if (!key->IsKeyBoard() && key->GetTileIndex() == randomIndex) return key;
  }
  for (Letter* key : letters) {
    if (key->IsKeyBoard()) return key;
  }
  const size_t rounds = letters.size();
  for (size_t round = 0; round < rounds && !letters.empty(); ++round) {
    const auto lowest = std::min_element(
        letters.begin(), letters.end(),
        [](const Letter* a, const Letter* b) { return a->GetTileIndex() < b->GetTileIndex(); });
    Letter* key = *lowest;
    if (FirstCodePoint(key->GetLetter()) != WordleGame::GetLetterInIndex(key->GetTileIndex())) {
      return key;
    }
    letters.erase(lowest);  // correctly placed: it stays
  }
  GameplayServices::LogEventBug("HintFewLetterLogic", "1.0.6");
  return nullptr;
}

}  // namespace marbleth
