#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace marbleth {

class Node;
class Text;
struct LevelProgress;

// The question screen's seams into the services around it: the sound
// player, heart-refill notifications, analytics, the main menu and its
// pop-ups, the counters' flying coins and stars, rewarded video, the text
// table, the emoji clue text, the network clock and the save store.
//
// Every call appends a line to `calls` ("Play click",
// "LogEventFailedIn5Tries ABA", ...), so that the screen's behaviour can be
// followed in tests, and then goes on to the live service: the main menu
// (MainMenuController, PopUpManager), the sound player, the ad network, the
// counters, GameHelper's network clock, the text table. Where no live one
// exists (unit tests, or a service still to come: the question analytics
// events only record), the fallback fields below
// stand in. Main thread only.
class GameplayStubs {
 public:
  GameplayStubs() = delete;

  // --- recording ---
  // The latest calls, oldest first (at most kMaxCalls).
  static constexpr size_t kMaxCalls = 512;
  static inline std::vector<std::string> calls;
  static void Record(std::string call);
  // Forgets the recorded calls and restores every field below (tests).
  static void Reset();

  // --- main menu state (the live menu's fields, else these fallbacks) ---
  static bool& CanOpenRateUsGamePlay();
  static bool& IsChampionEnter();
  static int& CurrentLevelIndex();
  static int& CurrentCelebIndex();
  static LevelProgress*& NextUnlockedLevel();
  static bool& IsNewLevelOpen();
  static bool& IsOutOfHeartsOpen();
  static inline bool canOpenRateUsGamePlay = true;
  static inline bool isChampionEnter = false;
  static inline int currentLevelIndex = 0;
  static inline int currentCelebIndex = 0;
  // The first locked level of the current database, or null.
  static inline LevelProgress* nextUnlockedLevel = nullptr;
  static inline bool isNewLevelOpen = false;
  static inline bool isOutOfHeartsOpen = false;
  // One-shot listeners of the device's back action (when no menu is live).
  static inline std::vector<std::function<void()>> backClickEvent;
  // Screens of the main menu, by index (level map 0, question screen 2, ...).
  static constexpr int kLevels = 0;
  static constexpr int kGamePlay = 2;
  static constexpr int kLuckyWheel = 3;
  static void GoToScreen(int screen);
  static void OpenStore();
  static void UpdateCoins();
  static void OpenOutOfHearts();
  static void OpenRateUs(float seconds);
  static void OpenWatchVideo();
  // The rating strip's texts.
  static void RateUsTextsLocalize();
  // A one-shot back listener; RemoveBackClick(tag) disarms the latest one
  // added with that tag.
  static void AddBackClick(const std::string& tag, std::function<void()> action);
  static void RemoveBackClick(const std::string& tag);
  // The device's back action: runs and drops the listeners (tests).
  static void BackClick();

  // --- sound ---
  static void Play(const std::string& id);

  // --- notifications ---
  static void UpdateHeartNotification(int id, int topicId, int64_t timeToSend);
  static void DecreaseFromHeartNotification(int id, int topicId, int64_t timeToSend);
  static void RemoveFromHeartNotification(int id, int topicId);

  // --- analytics ---
  static void LogEventFailedIn5Tries(const std::string& answer);
  static void LogEventQuestionFinish(int questionSolved, const std::string& answer);
  static void LogEventQuestionFinishChampion(int solvedToday, const std::string& answer);
  static void LogEventWithLanguageParameter(const std::string& event);
  static void LogEventRewardedFinish(const std::string& from);
  static void LogEventBug(const std::string& where, const std::string& version);

  // --- counters: flying star and coins ---
  static void StarAnimation(Node* start, int64_t amount);
  static void Animation(Node* start, int64_t amount);

  // --- rewarded video ---
  // The last request's actions, until the video network answers (tests
  // call them).
  static inline std::function<void()> pendingReward;
  static inline std::function<void()> pendingNoVideo;
  static void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoVideo);

  // --- texts ---
  // Interface language code ("en", "he", ...).
  static std::string LanguageCode();
  // The text of `key` in the interface language, with no treatment.
  static std::string Lookup(const std::string& key);
  // Puts the key's text plus `suffix` on the element, in the language's
  // direction.
  static void Localize(Text& element, const std::string& key, const std::string& suffix = {});
  // Shows a text already in the interface language (titles, categories).
  static void ShowInLanguage(Text& element, const std::string& text);
  static std::string FixRTLNumbers(const std::string& text);
  // `text` followed by the number (" x5"), built by appending.
  static std::string Suffix(const char* text, int number);
  static std::string ShapeArabic(const std::string& text);
  // The clue as inline emoji pictures; sizes the element for them.
  static std::string FixEmojiText(const std::string& clue, Text& element);
  // A question is on screen: the page may load the current database's clue
  // pictures in the background (once per database a run).
  static void WarmUpCluePictures();

  // --- network clock ---
  static constexpr int kYesApi = 1;
  static constexpr int kNoApiYeaInternet = 2;
  static constexpr int kNoInternet = 3;
  // Used while no GameHelper exists.
  static inline int internetState = kNoInternet;
  static inline int64_t currentDate = 0;    // network Unix seconds at the last fetch
  static inline int64_t deltaDistance = 0;  // device Unix seconds at that fetch
  static int InternetState();
  // Network now (meaningless unless InternetState() is kYesApi).
  static int64_t NetworkNow();
  // Device now in Unix seconds.
  static int64_t DeviceNow();
  // Listeners told after every network-time fetch attempt.
  static int AddTakeInternetTime(std::function<void()> listener);
  static void RemoveTakeInternetTime(int token);
  // A fetch attempt ended: tells the listeners (tests).
  static void RaiseTakeInternetTime();
  // A fetch that succeeded at the device's now (tests).
  static void SetNetworkTime(int64_t networkNow);

  // --- save store ---
  static void SaveData();

 private:
  static inline std::map<int, std::function<void()>> takeInternetTime_;
  static inline int nextToken_ = 1;
  static inline std::map<std::string, int> backArmed_;  // tag -> armed generation
};

}  // namespace marbleth
