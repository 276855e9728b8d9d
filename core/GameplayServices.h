#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace marbleth {

class Node;
class Text;
struct LevelProgress;

// The question screen's door to the services around it: the main menu and
// its pop-ups, the sound player, heart-refill notifications, analytics, the
// counters' flying coins and stars, rewarded video, the text table, the
// emoji clue text, the network clock and the save store. Each call goes to
// the live service; where that service is not running (no main menu, no
// network clock, no save store) reads give the service's starting values
// and calls do nothing. Main thread only.
class GameplayServices {
 public:
  GameplayServices() = delete;

  // --- main menu state ---
  static bool CanOpenRateUsGamePlay();
  static bool IsChampionEnter();
  static void SetChampionEnter(bool entered);
  static int CurrentLevelIndex();
  static int CurrentCelebIndex();
  static void SetCurrentCelebIndex(int index);
  // The first locked level of the current database, or null.
  static LevelProgress* NextUnlockedLevel();
  static bool IsNewLevelOpen();
  static void SetNewLevelOpen();
  static bool IsOutOfHeartsOpen();
  static void SetOutOfHeartsOpen(bool open);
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
  // A one-shot listener of the menu's back action; RemoveBackClick(tag)
  // disarms the latest one added with that tag.
  static void AddBackClick(const std::string& tag, std::function<void()> action);
  static void RemoveBackClick(const std::string& tag);
  // The menu's back action.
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
  static int InternetState();
  // Network now (meaningless unless InternetState() is kYesApi).
  static int64_t NetworkNow();
  // Device now in Unix seconds.
  static int64_t DeviceNow();
  // Listeners told after every network-time fetch attempt; 0 when there is
  // no network clock to listen to.
  static int AddTakeInternetTime(std::function<void()> listener);
  static void RemoveTakeInternetTime(int token);

  // --- save store ---
  static void SaveData();

 private:
  static inline std::map<std::string, int> backArmed_;  // tag -> armed generation
};

}  // namespace marbleth
