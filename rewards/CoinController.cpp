#include "rewards/CoinController.h"

#include <algorithm>

#include "content/GameData.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "rewards/ShortNumberFormat.h"

namespace marbleth {

CoinController::~CoinController() {
  Forget();
}

void CoinController::Awake() {
  all_.push_back(this);
  Instance = this;
}

void CoinController::OnEnable() {
  UpdateCoins();
}

void CoinController::OnDestroy() {
  Forget();
}

// Runs from both OnDestroy and the destructor; a second call finds nothing to remove. Instance
// falls back to the newest counter left, or null.
void CoinController::Forget() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
  if (Instance == this) Instance = all_.empty() ? nullptr : all_.back();
}

void CoinController::UpdateCoins() {
  coinTextAmount = GameData::Instance().coins;
  Show();
}

void CoinController::UpdateTextCoinsAnim(int64_t n) {
  // Coins already booked when the counter was refreshed mid-flight still
  // land here; the counter catches up with the record, never passes it.
  coinTextAmount = std::min<int64_t>(coinTextAmount + n, GameData::Instance().coins);
  Show();
}

void CoinController::Show() {
  if (coinText && coinText->text()) {
    coinText->text()->SetText(Languagecontroller::LocalDigits(
        ShortNumberFormat::ConvertToShortFormatNum(coinTextAmount)));
  }
}

void CoinController::UpdateAll() {
  // Loops over a copy, so a counter created or destroyed during an update cannot invalidate the
  // iteration.
  const auto counters = all_;
  for (CoinController* c : counters) c->UpdateCoins();
}

void CoinController::UpdateTextCoinsAnimAll(int64_t n) {
  const auto counters = all_;
  for (CoinController* c : counters) c->UpdateTextCoinsAnim(n);
}

}  // namespace marbleth
