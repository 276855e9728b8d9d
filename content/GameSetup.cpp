#include "content/GameSetup.h"

#include "content/LoaderView.h"
#include "content/PreLoadController.h"
#include "content/SaveManagerComponent.h"
#include "content/SceneController.h"
#include "core/GameplayView.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "progression/MainMenuView.h"
#include "rewards/AdNetworkController.h"

namespace marbleth {

void GameSetup::RegisterScenes() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(LoaderView::kTemplate, &LoaderView::Build);
  GameplayView::RegisterTemplates();

  engine.RegisterScene(0, [](Node* scene) {
    // The long-lived services: they move under the persistent root.
    SceneController::Build(scene);
    scene->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    scene->CreateChild("AdNetworkController")->AddBehaviour<AdNetworkController>();
    Node* preload = scene->CreateChild("PreLoad");
    preload->SetStretch();
    preload->AddBehaviour<PreLoadController>();
  });
  engine.RegisterScene(1, [](Node* scene) {
    scene->CreateChild("SaveManager")->AddBehaviour<SaveManagerComponent>();
    LoaderView::Build(scene);
  });
  engine.RegisterScene(2, &MainMenuView::BuildScene);
}

void GameSetup::Boot() {
  RegisterScenes();
  Engine::Get().LoadSceneAsync(0);
}

}  // namespace marbleth
