#include "rewards/StarController.h"

#include <algorithm>

#include "content/GameData.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "rewards/ShortNumberFormat.h"

namespace marbleth {

StarController::~StarController() {
  Forget();
}

void StarController::Awake() {
  all_.push_back(this);
  Instance = this;
}

void StarController::OnEnable() {
  UpdateStars();
}

void StarController::OnDestroy() {
  Forget();
}

// Runs from both OnDestroy and the destructor; the second run finds nothing left to remove. With
// counters A, B and C, losing C makes B the Instance.
void StarController::Forget() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
  if (Instance == this) Instance = all_.empty() ? nullptr : all_.back();
}

int64_t StarController::CurrentStars() {
  const GameData& data = GameData::Instance();
  for (const LevelsDataBase& db : data.levelsDataBase) {
    if (db.dataBase == data.currentDataBase) return db.stars;
  }
  return 0;
}

void StarController::UpdateStars() {
  starTextAmount = CurrentStars();
  Show();
}

void StarController::UpdateTextStarAnim(int64_t n) {
  // As with coins: a refresh during a flight already shows the stars in the air.
  starTextAmount = std::min(starTextAmount + n, CurrentStars());
  Show();
}

void StarController::Show() {
  if (starText && starText->text()) {
    starText->text()->SetText(Languagecontroller::LocalDigits(
        ShortNumberFormat::ConvertToShortFormatNum(starTextAmount)));
  }
}

void StarController::UpdateTextStarAnimAll(int64_t n) {
  // The loop walks a copy, so a change to all_ during an update cannot invalidate its iterators.
  const auto counters = all_;
  for (StarController* c : counters) c->UpdateTextStarAnim(n);
}

}  // namespace marbleth
