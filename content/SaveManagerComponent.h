#pragma once
#include <optional>

#include "content/SaveManager.h"
#include "platform/Behaviour.h"

namespace marbleth {

// The save store as a long-lived engine component. It owns the SaveManager
// and runs its start-up at creation, before the other components of its
// scene set themselves up (so their Awake and Start already find GameData
// and FireStoreData loaded); only the screen-fitting components come
// earlier. The first copy becomes the save manager, moves its node under the
// persistent root and creates the save folders at the end of that frame; a
// later copy (a scene made again) finds the manager already started and
// destroys its own node. Going to the background and quitting write every
// record; resuming writes nothing. A change of the player's coins (a reward,
// a purchase) writes every record at the end of the frame it happened in
// (or of the next one, for a change made after this frame's end-of-frame
// step was queued), so no coin waits for the next pause to be kept.
class SaveManagerComponent : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -1;

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Awake() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  SaveManager& manager() { return manager_; }
  // False for a duplicate copy that is removing itself.
  bool isSaveManager() const { return isSaveManager_; }

 private:
  void SaveWhenCoinsChanged();

  SaveManager manager_;
  bool isSaveManager_ = false;
  std::optional<int> savedCoins_;
};

}  // namespace marbleth
