#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/HeartNotificationObject.h"
#include "content/RetentionNotificationObject.h"
#include "content/SaveMap.h"
#include "content/SaveableManager.h"
#include "core/LevelsDataBase.h"

namespace marbleth {

// The player's whole saved state, kept in "game_data.json". The game reaches
// the one instance through GameData::Instance(); other parts read and change
// the fields directly. Defaults are those of a first start.
class GameData : public SaveableManager<GameData> {
 public:
  bool isFirstEnter = true;
  bool isEnterLeaderBoard = false;
  bool isSoundOn = true;
  bool isMusicOn = true;
  bool isVibrationOn = true;
  bool isSpinAvailable = true;
  bool isFacebookPrizeCollect = false;
  bool isInstagramPrizeCollect = false;
  bool isTikTokPrizeCollect = false;
  bool isYoutubePrizeCollect = false;
  bool isRateUs = false;
  bool firstInterstitial = false;
  bool firstRewarded = false;
  bool isFinishTutorial = false;
  bool isChangeLanguage = false;
  bool isFingerTutorial = false;
  std::vector<LevelsDataBase> levelsDataBase;
  std::vector<HeartNotificationObject> heartNotificationObjects;
  std::vector<RetentionNotificationObject> retentionNotificationObjects =
      DefaultRetentionNotifications();
  int64_t spinAvailableUnixTime = 0;
  int64_t spinAvailableLocalTime = 0;
  int64_t firstOpenInUnixTime = 0;
  int coins = 100;
  int levelCompleted = -1;
  int dayOfYear = -1;
  int year = -1;
  int watchVideoAmount = 0;
  int watchVideoLastConnectDay = 0;
  int freeHintsAmount = 3;
  int totalHintUsed = 0;
  int totalFails = 0;
  int interstitialCounter = 0;
  int rewardedCounter = 0;
  int totalSpins = 0;
  // A DataBase value.
  int currentDataBase = 0;
  // Index into the interface language list (0 = English).
  int currentLanguage = 0;
  int invitedFriends = 0;
  int totalCoinsSpend = 0;
  float totalLTV = 0;
  float totalAdRevenue = 0;
  float totalPurchases = 0;
  std::string userName = "default";
  std::string countryCode = "WW";
  std::string allTimeId = "0";
  std::string weekId = "0";
  std::string monthId = "0";
  std::string gameVersion = "1.0.0";
  std::string gameFirstVersion = "none";
  // Tiles and keys in blue / orange instead of green / yellow, with thicker
  // marks (save key "high_contrast"; saves from before it lack the key and
  // load with it off).
  bool highContrast = false;
  // Invitees already paid for whose "rewarded" mark the service has not
  // acknowledged yet (save key "invite_paid_udids"): they are never paid
  // again, and the mark is sent until it is taken.
  std::vector<std::string> invitePaidUdids;
  // Coins of rewards opened but not paid yet (a present after a solve, a
  // completed level's reward), save key "reward_coins_due": each is added in
  // the same write as what earned it and taken off when it is paid, so a run
  // that ends in between (a closed tab, a killed app) leaves it here for the
  // main menu's next start to pay. Saves from before it load with none due.
  int rewardCoinsDue = 0;

  // The six return reminders of a new player: Day0, Day1, Day2, Day3, Day7, Day30.
  static std::vector<RetentionNotificationObject> DefaultRetentionNotifications();

  std::string SaveId() const override { return "game_data"; }
  // The three lists are stored as JSON strings holding the serialised list.
  std::optional<SaveMap> Save() override;
  void LoadSaveData(bool exists, const nlohmann::ordered_json& data) override;
};

}  // namespace marbleth
