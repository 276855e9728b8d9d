#include "progression/PopUpManager.h"

#include "core/PopUpLevelCompleted.h"
#include "platform/Engine.h"
#include "progression/PopUp.h"
#include "progression/PopUpLevelUnlocked.h"
#include "progression/PopUpNoInternet.h"
#include "rewards/PopUpRateUs.h"

namespace marbleth {

PopUpManager::~PopUpManager() {
  // Instance is cleared only if it still points here, so a manager that has registered since then
  // keeps its place. OnDestroy makes the same test, and whichever runs second finds nothing to do.
  if (Instance == this) Instance = nullptr;
}

void PopUpManager::Awake() {
  Instance = this;
}

void PopUpManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

const std::vector<std::string>& PopUpManager::PopUpIds() {
  static const std::vector<std::string> kIds = {
      "no_internet",    "settings",     "reset_game",     "statistics",      "change_language",
      "invite_friends", "languages",    "level_unlocked", "level_completed", "new_level_open",
      "out_of_hearts",  "watch_video",  "rate_us",        "no_ads",          "notifications",
      "user_name",      "quit_champion"};
  return kIds;
}

// The result points into popupInfos, so it must not be kept across changes to that vector.
const std::string* PopUpManager::GetPopupById(const std::string& id) const {
  for (const PopupInfo& info : popupInfos) {
    if (info.popupId == id) return &info.popup;
  }
  return nullptr;
}

Node* PopUpManager::Show(const std::string& id) {
  const std::string* templateName = GetPopupById(id);
  Engine& engine = Engine::Get();
  // All failures return before the counter is raised; a pop-up that was never created would
  // otherwise hold up the queue, as nobody would report its close.
  if (!templateName || !popUpParent || !engine.templates().Has(*templateName)) return nullptr;
  Node* popUp = engine.Instantiate(*templateName, popUpParent);
  if (!popUp) return nullptr;
  // The counter is tested before it includes the new pop-up: at 0 the node stays active, at 1 or
  // more it has to wait.
  if (openPopUpsCounter > 0) {
    // Hidden before its first frame, so it starts only when it is shown.
    popUp->SetActive(false);
    // A handle is stored instead of a pointer because the node may be destroyed while it waits;
    // PopUpClose checks for that.
    waitingPopUps.push_back(popUp->Handle());
  }
  ++openPopUpsCounter;
  return popUp;
}

// Suppose the count is 3 and the queue holds a destroyed pop-up and a live one. The close makes it
// 2, skipping the destroyed one makes it 1, and the live one is shown, so the remaining 1 stands
// for the visible pop-up.
void PopUpManager::PopUpClose() {
  --openPopUpsCounter;
  while (openPopUpsCounter > 0 && !waitingPopUps.empty()) {
    Node* next = waitingPopUps.front().Get();
    waitingPopUps.erase(waitingPopUps.begin());
    if (next && !next->IsDestroyRequested()) {
      next->SetActive(true);
      return;
    }
    --openPopUpsCounter;  // a waiting pop-up that went away counts as closed
  }
  if (openPopUpsCounter > 0) return;
  // A surplus close would leave -1; the next Show would only raise that to 0, and the one after it
  // would appear on top instead of waiting. The reset also comes before the event, so a listener
  // that opens a pop-up gets it shown at once.
  openPopUpsCounter = 0;
  popUpQueueEmpty.Invoke();
}

PopUp* PopUpManager::VisiblePopUp() const {
  if (!popUpParent) return nullptr;
  // Children are searched from last to first, so the most recently added match wins. Waiting
  // pop-ups are inactive and are passed over.
  for (size_t i = popUpParent->ChildCount(); i-- > 0;) {
    Node* child = popUpParent->Child(i);
    if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
    PopUp* popUp = child->GetBehaviour<PopUp>();
    if (popUp && !popUp->isClosing()) return popUp;
  }
  return nullptr;
}

PopUp* PopUpManager::ShowPopUp(const std::string& id) {
  Node* node = Show(id);
  return node ? node->GetBehaviour<PopUp>() : nullptr;
}

// ---------------------------------------------------------------- openers

void PopUpManager::OpenNoInternetPopUp(std::function<void()> action) {
  if (Node* node = Show("no_internet")) {
    // Setting the action after creation is early enough, since the pop-up reads it only when its
    // button is tapped.
    if (auto* popUp = node->GetBehaviour<PopUpNoInternet>()) popUp->action = std::move(action);
  }
}

void PopUpManager::OpenSettingsPopup() {
  Show("settings");
}

void PopUpManager::OpenResetGamePopup() {
  Show("reset_game");
}

void PopUpManager::OpenStatisticsPopup() {
  Show("statistics");
}

void PopUpManager::OpenChangeLanguagePopUp() {
  Show("change_language");
}

void PopUpManager::OpenInviteFriendsPopup() {
  Show("invite_friends");
}

PopUp* PopUpManager::OpenLanguagesPopup() {
  return ShowPopUp("languages");
}

void PopUpManager::OpenLevelUnlocked(LevelProgress* level) {
  if (Node* node = Show("level_unlocked")) {
    // Start reads this pointer, so it must be set before the pop-up starts. The pop-up does not
    // own the level, which has to stay at the same address even while the pop-up waits in the
    // queue.
    if (auto* popUp = node->GetBehaviour<PopUpLevelUnlocked>()) popUp->levelProgress = level;
  }
}

void PopUpManager::OpenLevelCompleted() {
  if (Node* node = Show("level_completed")) {
    if (auto* popUp = node->GetBehaviour<PopUpLevelCompleted>()) popUp->OweReward();
  }
}

void PopUpManager::OpenNewLevelOpen() {
  Show("new_level_open");
}

void PopUpManager::OpenOutOfHearts() {
  Show("out_of_hearts");
}

void PopUpManager::OpenWatchVideo() {
  Show("watch_video");
}

void PopUpManager::OpenRateUs(float seconds) {
  if (Node* node = Show("rate_us")) {
    if (auto* popUp = node->GetBehaviour<PopUpRateUs>()) popUp->secToExitApear = seconds;
  }
}

void PopUpManager::OpenNoAds() {
  Show("no_ads");
}

void PopUpManager::OpenNotificationPopUp() {
  Show("notifications");
}

PopUp* PopUpManager::OpenUserNamePopUp() {
  return ShowPopUp("user_name");
}

void PopUpManager::OpenQuitChampionPopUp() {
  Show("quit_champion");
}

}  // namespace marbleth
