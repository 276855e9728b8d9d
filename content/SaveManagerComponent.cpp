#include "content/SaveManagerComponent.h"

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

void SaveManagerComponent::OnApplicationPause(bool paused) {
  if (isSaveManager_) manager_.OnApplicationPause(paused);
}

void SaveManagerComponent::OnApplicationQuit() {
  if (isSaveManager_) manager_.OnApplicationQuit();
}

}  // namespace marbleth
