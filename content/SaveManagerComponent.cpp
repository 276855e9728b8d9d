#include "content/SaveManagerComponent.h"

#include "content/GameData.h"
#include "platform/Engine.h"

namespace marbleth {

void SaveManagerComponent::Awake() {
  Engine& engine = Engine::Get();
  if (!manager_.Start()) {
    engine.Destroy(node());
    return;
  }
  isSaveManager_ = true;
  engine.DontDestroyOnLoad(node());
  // Routines cannot start before the component is enabled, so the folder
  // step is queued directly; the handle guards against a node destroyed in
  // between.
  const NodeHandle self = node()->Handle();
  engine.RunAtEndOfFrame([self, this] {
    if (self.Get() != nullptr) manager_.CreateFolders();
  });
}

void SaveManagerComponent::Update(float) {
  if (!isSaveManager_) return;
  // Rewards granted by outside callbacks land at the end of the frame, so
  // the look comes after them.
  const NodeHandle self = node()->Handle();
  Engine::Get().RunAtEndOfFrame([self, this] {
    if (self.Get() != nullptr) SaveWhenCoinsChanged();
  });
}

void SaveManagerComponent::SaveWhenCoinsChanged() {
  const int coins = GameData::Instance().coins;
  const bool changed = savedCoins_.has_value() && *savedCoins_ != coins;
  savedCoins_ = coins;
  if (changed) manager_.SaveData();
}

void SaveManagerComponent::OnApplicationPause(bool paused) {
  if (isSaveManager_) manager_.OnApplicationPause(paused);
}

void SaveManagerComponent::OnApplicationQuit() {
  if (isSaveManager_) manager_.OnApplicationQuit();
}

}  // namespace marbleth
