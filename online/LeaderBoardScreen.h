#pragma once
#include <array>
#include <nlohmann/json.hpp>

#include "online/LeaderBoardObject.h"
#include "online/LeaderBoardTypeEnum.h"
#include "platform/Behaviour.h"

namespace marbleth {

class LeaderBoardScroll;
class Node;

// The leaderboard screen (screen `leaderBoard` of the main menu): two rows
// of tabs (world / country; week / month / all time), the list of the
// chosen board with the player's own row pinned, its own no-connection
// panel and an input blocker while it loads.
//
// Opening it sends the three scores (re-sending a period whose id was
// stale, with the new id and the reset score, until the service accepts
// it), then fetches each board the first time its tab is shown. Leaving it
// empties the six caches. Before the player has chosen a name it only
// opens the name pop-up, which opens the screen again once a name is set.
//
// Replies that arrive after the screen was left, or for an earlier
// opening, are ignored.
class LeaderBoardScreen : public Behaviour {
 public:
  enum class Scope { global, local };

  static inline LeaderBoardScreen* Instance = nullptr;

  std::array<LeaderBoardObject, kLeaderBoardCount> leaderBoards{};
  bool isWeekUpdate = false;
  bool isMonthUpdate = false;
  bool isAllTimeUpdate = false;
  bool hasCallError = false;
  Scope scope = Scope::global;
  LeaderBoardTypeEnum period = LeaderBoardTypeEnum::week;

  LeaderBoardScroll* leaderBoardScroll = nullptr;
  Node* inputBlocker = nullptr;
  Node* noInternetPanel = nullptr;
  Node* noInternetTitle = nullptr;
  Node* noInternetDescription = nullptr;
  Node* tryAgainButton = nullptr;
  Node* tryAgainText = nullptr;
  Node* globalTab = nullptr;
  Node* localTab = nullptr;
  Node* weekTab = nullptr;
  Node* monthTab = nullptr;
  Node* allTimeTab = nullptr;

  ~LeaderBoardScreen() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateAllLeaderBoards();
  void CurrentLeaderBoardClick();
  void GetLeaderBoardCall(LeaderBoardTypeEnum type, LeaderBoardObject& cache, bool isGlobal);
  void GlobalClick();
  void LocalClick();
  void WeekClick();
  void MonthClick();
  void AllTimeClick();
  void TryAgainGetData();

  // The cache of a scope and period.
  static LeaderBoardListIndex CacheIndex(Scope scope, LeaderBoardTypeEnum period);
  // A board reply's `data` as rows for the player (fillers when the player
  // is not among them), with the pinned row from the local score.
  static LeaderBoardObject ReadBoard(const nlohmann::json& data, LeaderBoardTypeEnum type);
  int callCounter() const { return callCounter_; }

 private:
  bool& PeriodFlag(LeaderBoardTypeEnum type);
  bool AllPeriodsAccepted() const;
  void OnScoreReply(LeaderBoardTypeEnum type, const nlohmann::json& node, bool error);
  void ShowNoInternet();
  void SetBlocker(bool shown);
  void LocalizeTexts();
  void ShowTabLooks();
  void ClearCaches();
  bool IsCurrent(int opening) const;

  int callCounter_ = 0;
  int opening_ = 0;  // counts openings, so late replies of an old one are dropped
};

}  // namespace marbleth
