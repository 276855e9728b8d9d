/*
 * Hands over to scene 1 through the engine's asynchronous scene load.
 */
#include "content/PreLoadController.h"

#include "platform/Engine.h"

namespace marbleth {

void PreLoadController::Start() {
  Engine::Get().LoadSceneAsync(kLoaderScene);
}

}  // namespace marbleth
