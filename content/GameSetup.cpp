#include "content/GameSetup.h"

#include "platform/Engine.h"

namespace marbleth {

void GameSetup::RegisterScenes() {}

void GameSetup::Boot() {
  RegisterScenes();
  Engine::Get().LoadSceneAsync(0);
}

}  // namespace marbleth
