#include "online/GameHelper.h"

#include "platform/Engine.h"

namespace marbleth {

GameHelper::~GameHelper() {
  // The engine may drop the tree without destroy hooks (on reset).
  if (instance_ == this) instance_ = nullptr;
}

void GameHelper::Awake() {
  if (instance_ && instance_ != this) {
    SetEnabled(false);  // no start or update before the deferred destroy
    Engine::Get().Destroy(node());
    return;
  }
  instance_ = this;
  Engine::Get().DontDestroyOnLoad(node());
}

void GameHelper::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace marbleth
