#pragma once
#include <functional>
#include <string>
#include <vector>

#include "online/ListenerList.h"
#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace marbleth {

struct LevelProgress;
class PopUp;

// A pop-up id and the template (registered with the engine) that builds it.
struct PopupInfo {
  std::string popupId;
  std::string popup;
};

// Opens pop-ups by id, one visible at a time: a pop-up opened while another
// is open is created hidden and queued, and shown (and started) when the
// ones before it have closed. One per main-menu scene; registers itself as
// Instance when created.
//
// An id without a template creates nothing: Show returns null and its
// opener does nothing.
class PopUpManager : public Behaviour {
 public:
  static inline PopUpManager* Instance = nullptr;

  std::vector<PopupInfo> popupInfos;
  Node* popUpParent = nullptr;
  // Pop-ups created and not yet closed: the visible one plus the waiting.
  int openPopUpsCounter = 0;
  std::vector<NodeHandle> waitingPopUps;  // oldest first
  // Raised when the last open pop-up closes.
  ListenerList popUpQueueEmpty;

  ~PopUpManager() override;
  void Awake() override;
  void OnDestroy() override;

  // Creates the pop-up of `id` under popUpParent: shown when none is open,
  // otherwise hidden at the end of the queue. Null when the id has no
  // template.
  Node* Show(const std::string& id);
  // The template name of the first entry with exactly this id, or null.
  const std::string* GetPopupById(const std::string& id) const;
  // Called by a closing pop-up: shows the next waiting one, or raises
  // popUpQueueEmpty when none is left.
  void PopUpClose();
  // The pop-up the player sees now (not one that is closing), or null.
  PopUp* VisiblePopUp() const;

  // --- openers, one per id ---
  // "no_internet"; `action` runs from its try-again button (may be empty).
  void OpenNoInternetPopUp(std::function<void()> action);
  void OpenSettingsPopup();                      // "settings"
  void OpenResetGamePopup();                     // "reset_game"
  void OpenStatisticsPopup();                    // "statistics"
  void OpenChangeLanguagePopUp();                // "change_language"
  void OpenInviteFriendsPopup();                 // "invite_friends"
  PopUp* OpenLanguagesPopup();                   // "languages"
  void OpenLevelUnlocked(LevelProgress* level);  // "level_unlocked"
  void OpenLevelCompleted();                     // "level_completed"
  void OpenNewLevelOpen();                       // "new_level_open"
  void OpenOutOfHearts();                        // "out_of_hearts"
  void OpenWatchVideo();                         // "watch_video"
  void OpenRateUs(float seconds);                // "rate_us"
  void OpenNoAds();                              // "no_ads"
  void OpenNotificationPopUp();                  // "notifications"
  PopUp* OpenUserNamePopUp();                    // "user_name"
  void OpenQuitChampionPopUp();                  // "quit_champion"

  // Every id of the table, for the scene's set-up and its tests.
  static const std::vector<std::string>& PopUpIds();

 private:
  PopUp* ShowPopUp(const std::string& id);
};

}  // namespace marbleth
