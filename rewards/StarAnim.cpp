/*
 * Finishes a star's flight: the counters take the amount at once, while CoinAnim handles the
 * star's removal.
 */
#include "rewards/StarAnim.h"

#include "presentation/SoundController.h"
#include "rewards/CoinAnim.h"
#include "rewards/StarController.h"

namespace marbleth {

void StarAnim::OnMoveComplete(int64_t amount) {
  SoundController::PlaySound("star");
  StarController::UpdateTextStarAnimAll(amount);
  CoinAnim::ShrinkAndDestroy(*this);
}

}  // namespace marbleth
