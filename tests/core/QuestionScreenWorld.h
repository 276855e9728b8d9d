#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/HeartNotificationObject.h"
#include "content/SaveManager.h"
#include "core/Gameplay.h"
#include "core/GameplayView.h"
#include "core/PopUpOutOfHearts.h"
#include "online/GameHelper.h"
#include "platform/headless/TestDriver.h"
#include "presentation/DateTimeOffset.h"
#include "presentation/SoundController.h"
#include "progression/MainMenuController.h"
#include "progression/MainMenuView.h"
#include "progression/PopUpManager.h"
#include "rewards/AdNetworkController.h"
#include "rewards/AdsManager.h"
#include "rewards/PopUpRateUs.h"

namespace marbleth {

// The question screen inside the real main-menu scene over a started save
// store, on the headless platform: every service the screen talks to is the
// live one, and a test watches what reached the platform's recording fakes
// (sounds, analytics, ads) or the records (saves, heart notices).
//
// Start() resets the records and starts the save store; the test then fills
// the records and calls Load(), which builds the menu and puts the question
// screen (still inactive) in front, as the menu's switch would.
class QuestionScreenWorld {
 public:
  explicit QuestionScreenWorld(TestDriver& driver) : driver_(driver) {}
  ~QuestionScreenWorld() { Stop(); }

  void Start() {
    ResetRecords();
    AdsManager::rewardedNotWorkCount = 0;
    saves_ = std::make_unique<SaveManager>();
    saves_->Start();
    saves_->CreateFolders();
    SaveManager::onRecordsSaved = [this](const SaveManager::SavedRecords&) { ++saveCount; };
  }

  void Stop() {
    SaveManager::onRecordsSaved = nullptr;
    saves_.reset();
    ResetRecords();
  }

  void Load() {
    GameplayView::RegisterTemplates();
    driver_.engine().RegisterScene(2, &MainMenuView::BuildScene);
    driver_.engine().LoadSceneAsync(2);
    driver_.Step();
    driver_.Step();
    menu = MainMenuController::instance;
    popUps = PopUpManager::Instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(popUps, nullptr);
    slot = menu->gameScreens[static_cast<size_t>(Screens::gamePlay)];
    Node* screen = slot->Find(GameplayView::kTemplate);
    ASSERT_NE(screen, nullptr);
    gameplay = screen->GetBehaviour<Gameplay>();
    ASSERT_NE(gameplay, nullptr);
    menu->gameScreens[static_cast<size_t>(Screens::levels)]->SetActive(false);
    menu->currentScreen = static_cast<int>(Screens::gamePlay);
    menu->topBarSettings->SetActive(false);
    menu->topBarBack->SetActive(true);
  }

  // The run ends where it stands and a new one starts over the save files:
  // first the files as the closing tab leaves them (written on the way out
  // when `savedOnClose`, as the page's hide does, else as they were: a
  // killed app), then the old scene goes without any of its leaving
  // reaching those files, the records are read back from them and the menu
  // is built again.
  void Restart(bool savedOnClose) {
    if (savedOnClose) saves_->OnApplicationPause(true);
    const std::filesystem::path root = driver_.platform().files.Root();
    const std::filesystem::path kept = root.string() + "_at_close";
    std::filesystem::remove_all(kept);
    std::filesystem::copy(root, kept, std::filesystem::copy_options::recursive);
    driver_.engine().RegisterScene(kEmptyScene, [](Node*) {});
    driver_.engine().LoadSceneAsync(kEmptyScene);
    driver_.Step();
    saves_.reset();
    ResetRecords();
    std::filesystem::remove_all(root);
    std::filesystem::copy(kept, root, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(kept);
    saves_ = std::make_unique<SaveManager>();
    saves_->Start();
    saves_->CreateFolders();
    Load();
  }

  SaveManager& saves() { return *saves_; }

  // Starts the ad network; with `fill` a video is ready for every request.
  void StartAds(bool fill) {
    driver_.platform().ads.SetFill(fill);
    AdNetworkController::instance->Initialize();
    driver_.StepFrames(3);
  }

  // Network time known (or not) as after a fetch at the device's now.
  void SetInternet(int state, int64_t networkNow = 0) {
    GameHelper& helper = *GameHelper::Instance();
    helper.internetState = static_cast<InternetState>(state);
    helper.currentDate = DateTimeOffset{networkNow, 0};
    helper.deltaDistance = driver_.platform().clock.NowUnixSeconds();
  }
  // A network-time fetch attempt ended.
  void RaiseTakeInternetTime() { GameHelper::Instance()->takeInternetTime.Invoke(); }

  // --- what reached the services ---
  int Sounds(const std::string& id) const {
    const auto& sounds = SoundController::instance->sounds;
    const auto sound =
        std::find_if(sounds.begin(), sounds.end(), [&](const SoundInfo& s) { return s.id == id; });
    if (sound == sounds.end()) return 0;
    const auto& played = driver_.platform().audio.effects;
    return static_cast<int>(std::count(played.begin(), played.end(), sound->audioClip));
  }

  // Events of that name carrying every one of `with`'s parameters.
  int Events(const std::string& name, const EventParameters& with = {}) const {
    int count = 0;
    for (const auto& event : driver_.platform().analytics.Events()) {
      if (event.name != name) continue;
      const bool all = std::all_of(with.begin(), with.end(), [&](const auto& wanted) {
        return std::find(event.parameters.begin(), event.parameters.end(), wanted) !=
               event.parameters.end();
      });
      if (all) ++count;
    }
    return count;
  }

  // The heart notice kept for a question, or null.
  static const HeartNotificationObject* HeartNotice(int id, int topicId) {
    for (const auto& notice : GameData::Instance().heartNotificationObjects) {
      if (notice.id == id && notice.topicId == topicId) return &notice;
    }
    return nullptr;
  }

  bool StoreOpen() const { return menu->storeScreen->ActiveSelf(); }

  // Pop-ups of type T open and not closing (shown or queued).
  template <class T>
  int OpenPopUps() const {
    int count = 0;
    for (size_t i = 0; i < popUps->popUpParent->ChildCount(); ++i) {
      const T* popUp = popUps->popUpParent->Child(i)->GetBehaviour<T>();
      if (popUp != nullptr && !popUp->isClosing()) ++count;
    }
    return count;
  }
  int OutOfHeartsOpen() const { return OpenPopUps<PopUpOutOfHearts>(); }
  int RateUsOpen() const { return OpenPopUps<PopUpRateUs>(); }

  bool StarFlying() const { return driver_.Find("flyingStar") != nullptr; }
  bool CoinsFlying() const { return driver_.Find("flyingCoin") != nullptr; }
  Screens ScreenShown() const { return menu->screen(); }

  MainMenuController* menu = nullptr;
  PopUpManager* popUps = nullptr;
  Node* slot = nullptr;  // the question screen's place among the menu's screens
  Gameplay* gameplay = nullptr;
  int saveCount = 0;

 private:
  static void ResetRecords() {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  static constexpr int kEmptyScene = 90;

  TestDriver& driver_;
  std::unique_ptr<SaveManager> saves_;
};

}  // namespace marbleth
