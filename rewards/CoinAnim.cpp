/*
 * Ends a coin's flight: the sound and the counters come first, then the picture shrinks and is
 * removed.
 */
#include "rewards/CoinAnim.h"

#include "platform/Engine.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "rewards/CoinController.h"

namespace marbleth {

void CoinAnim::ShrinkAndDestroy(Behaviour& flying) {
  Node* node = flying.node();
  Tween::Scale(node, {0, 0, 0}, kShrinkSeconds);
  NodeHandle handle = node->Handle();
  // The wait outlasts the 0.15 s shrink. The node may go earlier by another route, hence the
  // handle.
  Utilities::WaitFunction(flying, kDestroyAfterSeconds, [handle] {
    if (Node* n = handle.Get()) Engine::Get().Destroy(n);
  });
}

void CoinAnim::OnMoveComplete(int64_t amount) {
  SoundController::PlaySound("reward_anim");
  CoinController::UpdateTextCoinsAnimAll(amount);
  ShrinkAndDestroy(*this);
}

}  // namespace marbleth
