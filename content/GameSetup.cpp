#include "content/GameSetup.h"

#include "content/LoaderController.h"
#include "content/LoaderView.h"
#include "content/PreLoadController.h"
#include "content/SaveManagerComponent.h"
#include "content/SceneController.h"
#include "core/GameplayView.h"
#include "online/BackupUploader.h"
#include "online/ClearedStorageRestore.h"
#include "online/CountryLookup.h"
#include "online/GameHelper.h"
#include "online/LeaderBoardView.h"
#include "platform/Engine.h"
#include "presentation/SoundController.h"
#include "progression/CelebScreenView.h"
#include "progression/LevelsScreenView.h"
#include "progression/MainMenuView.h"
#include "progression/PopUpLanguages.h"
#include "progression/PopUpSettingsView.h"
#include "rewards/AdNetworkController.h"

namespace marbleth {

namespace {

// The loader needs the long-lived services a run may not have made yet
// (its clicks, the ad network and the network clock of the one-time
// initialisation); a copy made again destroys itself.
void EnsureLoaderServices(Node* scene) {
  if (!GameHelper::Instance()) scene->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
  if (!SoundController::instance) {
    scene->CreateChild("SoundController")->AddBehaviour<SoundController>();
  }
  if (!AdNetworkController::instance) {
    scene->CreateChild("AdNetworkController")->AddBehaviour<AdNetworkController>();
  }
}

// The country look-up runs on the loader, so it stops if the loader goes.
void WireLoaderHooks() {
  if (LoaderController::countryLookUp) return;
  LoaderController::countryLookUp = [](std::function<void()> done) {
    LoaderController* loader = LoaderController::instance;
    if (!loader || !CountryLookup::NeedsLookUp()) {
      if (done) done();
      return;
    }
    loader->StartRoutine(CountryLookup::HandleCountryFlag(std::move(done)));
  };
  LoaderController::restoreClearedProgress = &ClearedStorageRestore::Run;
}

}  // namespace

void GameSetup::RegisterScenes() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(LoaderView::kTemplate, &LoaderView::Build);
  GameplayView::RegisterTemplates();
  LevelsScreenView::RegisterTemplates();
  CelebScreenView::RegisterTemplates();
  LeaderBoardView::RegisterTemplates();
  WireLoaderHooks();
  // The languages pop-up also serves the first start's choice on the loader.
  PopUpSettingsView::RegisterTemplates();
  PopUpLanguages::InstallLoaderHook();

  engine.RegisterScene(0, [](Node* scene) {
    // The long-lived services: they move under the persistent root.
    SceneController::Build(scene);
    scene->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    scene->CreateChild("BackupUploader")->AddBehaviour<BackupUploader>();
    Node* preload = scene->CreateChild("PreLoad");
    preload->SetStretch();
    preload->AddBehaviour<PreLoadController>();
  });
  engine.RegisterScene(1, [](Node* scene) {
    scene->CreateChild("SaveManager")->AddBehaviour<SaveManagerComponent>();
    EnsureLoaderServices(scene);
    LoaderView::Build(scene);
  });
  engine.RegisterScene(2, &MainMenuView::BuildScene);
}

void GameSetup::Boot() {
  RegisterScenes();
  Engine::Get().LoadSceneAsync(0);
}

}  // namespace marbleth
