/*
 * Runs the leaderboard screen in two steps: it first sends the player's held scores, then fetches
 * and shows the board that the tabs ask for. OnEnable starts UpdateAllLeaderBoards, OnScoreReply
 * counts the replies, and once all periods are accepted CurrentLeaderBoardClick shows a cached
 * board or has GetLeaderBoardCall fetch one and ReadBoard turn it into rows. The tabs change scope
 * or period and then return to CurrentLeaderBoardClick. Replies can arrive after the screen was
 * closed or reopened, so each carries the opening number it was sent under and is dropped when
 * that is no longer current.
 */
#include "online/LeaderBoardScreen.h"

#include "content/GameData.h"
#include "online/GameHelper.h"
#include "online/LeaderBoardLook.h"
#include "online/LeaderBoardScroll.h"
#include "online/LeaderBoardStars.h"
#include "online/PopUpUserName.h"
#include "online/VelmoraApi.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUpManager.h"

namespace marbleth {

namespace {

using Json = nlohmann::json;

constexpr int kFillerRows = 2;

void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetTabLook(Node* tab, bool on) {
  if (!tab) return;
  if (tab->image()) tab->image()->SetColor(on ? LeaderBoardLook::kTabOn : LeaderBoardLook::kTabOff);
  // Finds the label by name, so "weekTab" needs a child called "weekTabLabel".
  if (Node* label = tab->Find(tab->Name() + "Label")) {
    label->text()->SetColor(on ? LeaderBoardLook::kOrangeText : LeaderBoardLook::kGrayText);
  }
}

std::string TextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  // Other JSON kinds become their text: a numeric id 42 reads as "42" and can match a player id
  // held as a string.
  return value.dump();
}

int IntegerOf(const Json& value) {
  if (value.is_number_integer()) return value.get<int>();
  if (value.is_number()) return static_cast<int>(value.get<double>());
  if (value.is_string()) {
    try {
      // Takes the leading number, so "15x" gives 15; text without a number, or with one too large
      // for int, throws and ends as 0.
      return std::stoi(value.get<std::string>());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// The metadata's is_vip as a bool: "True"/"true" (any case) or true.
bool BoolOf(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return false;
  std::string text = value.get<std::string>();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "true";
}

LeaderBoardPlayerStats ReadRow(const Json& element, const std::string& playerId, bool& isUser) {
  LeaderBoardPlayerStats row;
  isUser = element.is_object() && element.contains("userId") &&
           TextOf(element["userId"]) == playerId && !playerId.empty();
  row.isUser = isUser;
  Json metadata;
  if (element.is_object() && element.contains("metadata") && element["metadata"].is_string()) {
    // The metadata is JSON held inside a string. With exceptions off, broken text gives a
    // discarded value, which is not an object and so falls to the default name below.
    metadata = Json::parse(element["metadata"].get<std::string>(), nullptr, false);
  }
  if (!metadata.is_object() || metadata.empty()) {
    row.userName = "user";
    row.isVIP = false;
  } else {
    row.userName = metadata.contains("user_name") ? TextOf(metadata["user_name"]) : "user";
    row.isVIP = metadata.contains("is_vip") && BoolOf(metadata["is_vip"]);
  }
  if (element.is_object()) {
    if (element.contains("amount")) row.stars = IntegerOf(element["amount"]);
    if (element.contains("country")) row.countryCode = TextOf(element["country"]);
  }
  return row;
}

}  // namespace

LeaderBoardScreen::~LeaderBoardScreen() {
  if (Instance == this) Instance = nullptr;
}

void LeaderBoardScreen::Awake() {
  Instance = this;
  // Binding happens once, so the node fields must be assigned before Awake; a node that is null or
  // has no button is skipped.
  auto bind = [this](Node* node, void (LeaderBoardScreen::*handler)()) {
    if (node && node->button())
      node->button()->AddListener([this, handler] { (this->*handler)(); });
  };
  bind(globalTab, &LeaderBoardScreen::GlobalClick);
  bind(localTab, &LeaderBoardScreen::LocalClick);
  bind(weekTab, &LeaderBoardScreen::WeekClick);
  bind(monthTab, &LeaderBoardScreen::MonthClick);
  bind(allTimeTab, &LeaderBoardScreen::AllTimeClick);
  bind(tryAgainButton, &LeaderBoardScreen::TryAgainGetData);
}

void LeaderBoardScreen::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- opening

void LeaderBoardScreen::OnEnable() {
  // Makes replies still out from an earlier opening fail IsCurrent; OnDisable raises the number
  // for the same reason.
  ++opening_;
  LocalizeTexts();
  ShowTabLooks();
  SetShown(noInternetPanel, false);
  if (!GameData::Instance().isEnterLeaderBoard) {
    // Without an entry the screen stays empty and sends nothing; the name pop-up is told that it
    // serves a first entry.
    SetBlocker(false);
    if (leaderBoardScroll) leaderBoardScroll->HideCells();
    if (PopUpManager* popUps = PopUpManager::Instance) {
      if (auto* popUp = dynamic_cast<PopUpUserName*>(popUps->OpenUserNamePopUp())) {
        popUp->isFirstEnterLeaderboard = true;
      }
    }
    return;
  }
  ClearCaches();
  if (leaderBoardScroll) leaderBoardScroll->HideCells();
  isWeekUpdate = isMonthUpdate = isAllTimeUpdate = false;
  UpdateAllLeaderBoards();
}

void LeaderBoardScreen::OnDisable() {
  ++opening_;
  ClearCaches();
  SetBlocker(false);
}

void LeaderBoardScreen::ClearCaches() {
  for (LeaderBoardObject& board : leaderBoards) board = LeaderBoardObject{};
  // Cleared together with the boards, so the list keeps no pointer to rows that are gone.
  if (leaderBoardScroll) leaderBoardScroll->board = nullptr;
}

bool LeaderBoardScreen::IsCurrent(int opening) const {
  return opening == opening_ && IsActiveAndEnabled();
}

void LeaderBoardScreen::LocalizeTexts() {
  Languagecontroller::Localize(globalTab ? globalTab->Find("globalTabLabel") : nullptr,
                               Languagecontroller::leaderboard_global);
  Languagecontroller::Localize(localTab ? localTab->Find("localTabLabel") : nullptr,
                               Languagecontroller::leaderboard_local);
  Languagecontroller::Localize(weekTab ? weekTab->Find("weekTabLabel") : nullptr,
                               Languagecontroller::leaderboard_week);
  Languagecontroller::Localize(monthTab ? monthTab->Find("monthTabLabel") : nullptr,
                               Languagecontroller::leaderboard_month);
  Languagecontroller::Localize(allTimeTab ? allTimeTab->Find("allTimeTabLabel") : nullptr,
                               Languagecontroller::leaderboard_alltime);
  Languagecontroller::Localize(noInternetTitle, Languagecontroller::no_internet_title);
  Languagecontroller::Localize(noInternetDescription, Languagecontroller::no_internet_description);
  Languagecontroller::Localize(tryAgainText, Languagecontroller::no_internet_try_again);
}

// ---------------------------------------------------------------- scores

bool& LeaderBoardScreen::PeriodFlag(LeaderBoardTypeEnum type) {
  // Returns a reference, because OnScoreReply sets the flag through it.
  switch (type) {
    case LeaderBoardTypeEnum::week:
      return isWeekUpdate;
    case LeaderBoardTypeEnum::month:
      return isMonthUpdate;
    case LeaderBoardTypeEnum::allTime:
      break;
  }
  return isAllTimeUpdate;
}

bool LeaderBoardScreen::AllPeriodsAccepted() const {
  return isWeekUpdate && isMonthUpdate && isAllTimeUpdate;
}

void LeaderBoardScreen::UpdateAllLeaderBoards() {
  SetShown(noInternetPanel, false);
  SetBlocker(true);
  // A round is complete at 3, one count for each period. An accepted period counts without a
  // request: with only week accepted the count starts at 1, and the replies for the other two
  // bring it to 3.
  callCounter_ = 0;
  hasCallError = false;
  const int opening = opening_;
  for (LeaderBoardTypeEnum type : kLeaderBoardTypes) {
    if (PeriodFlag(type)) {
      ++callCounter_;
      continue;
    }
    // The reply finds the screen through a handle instead of `this`, because the screen may be
    // gone by then.
    BehaviourHandle self = Handle();
    VelmoraApi::Get().UpdateLeaderboardSystem(
        static_cast<int>(type), LeaderBoardStars::HeldId(type),
        LeaderBoardStars::GetLeaderBoardMostStars(type),
        [self, opening, type](const Json& node, bool error) {
          auto* screen = static_cast<LeaderBoardScreen*>(self.Get());
          if (!screen || !screen->IsCurrent(opening)) return;
          screen->OnScoreReply(type, node, error);
        });
  }
  // Every period already accepted (a try-again after a failed board): go on.
  if (callCounter_ == 3) CurrentLeaderBoardClick();
}

void LeaderBoardScreen::OnScoreReply(LeaderBoardTypeEnum type, const Json& node, bool error) {
  if (error) {
    hasCallError = true;
  } else {
    const Json data = node.is_object() && node.contains("data") ? node["data"] : Json();
    // A true result means that the period has changed. The flag then stays false, so the next
    // round sends this period again.
    if (!LeaderBoardStars::ApplyNewPeriod(type, data)) PeriodFlag(type) = true;
  }
  // Nothing is decided before the count is full. With week accepted, month stale and all-time
  // failed, the no-internet panel appears, since a failure outweighs a stale period.
  if (++callCounter_ != 3) return;
  if (AllPeriodsAccepted()) {
    CurrentLeaderBoardClick();
  } else if (!hasCallError) {
    UpdateAllLeaderBoards();  // stale periods again, with the new id and the reset score
  } else {
    ShowNoInternet();
  }
}

void LeaderBoardScreen::ShowNoInternet() {
  SetShown(noInternetPanel, true);
  SetBlocker(false);
}

void LeaderBoardScreen::SetBlocker(bool shown) {
  SetShown(inputBlocker, shown);
}

// ---------------------------------------------------------------- boards

LeaderBoardListIndex LeaderBoardScreen::CacheIndex(Scope scope, LeaderBoardTypeEnum period) {
  // Global boards take slots 0 to 2 and local ones 3 to 5, so local month is 3 + 1 = 4.
  const int column = period == LeaderBoardTypeEnum::week    ? 0
                     : period == LeaderBoardTypeEnum::month ? 1
                                                            : 2;
  return static_cast<LeaderBoardListIndex>((scope == Scope::global ? 0 : 3) + column);
}

void LeaderBoardScreen::CurrentLeaderBoardClick() {
  // A tab pressed after a failed score round thus retries the scores before any board is fetched.
  if (!AllPeriodsAccepted()) {
    UpdateAllLeaderBoards();
    return;
  }
  SetShown(noInternetPanel, false);
  if (leaderBoardScroll) leaderBoardScroll->HideCells();
  LeaderBoardObject& cache = leaderBoards[static_cast<size_t>(CacheIndex(scope, period))];
  // Empty means not fetched yet: ReadBoard adds filler rows when the player is not listed, so a
  // board that was read has at least one row.
  if (cache.LeaderBoard.empty()) {
    GetLeaderBoardCall(period, cache, scope == Scope::global);
  } else {
    SetBlocker(false);
    if (leaderBoardScroll) leaderBoardScroll->InitData(cache);
  }
}

void LeaderBoardScreen::GetLeaderBoardCall(LeaderBoardTypeEnum type, LeaderBoardObject& cache,
                                           bool isGlobal) {
  SetBlocker(true);
  const int opening = opening_;
  // `cache` must be an element of leaderBoards, as its slot is the distance from the first one.
  // The reply keeps this slot, not the reference, and reaches the board through the screen it
  // looks up.
  const size_t slot = static_cast<size_t>(&cache - leaderBoards.data());
  BehaviourHandle self = Handle();
  auto onFinish = [self, opening, type, slot](const Json& node, bool error) {
    auto* screen = static_cast<LeaderBoardScreen*>(self.Get());
    if (!screen || !screen->IsCurrent(opening)) return;
    if (error) {
      // The slot stays empty, so the next press or try-again fetches this board again.
      SetShown(screen->noInternetPanel, true);
    } else {
      const Json data = node.is_object() && node.contains("data") ? node["data"] : Json();
      LeaderBoardObject& board = screen->leaderBoards[slot];
      // Stored even if the tabs have moved on, so coming back to this board in the same opening
      // needs no second fetch.
      board = ReadBoard(data, type);
      LeaderBoardScroll* list = screen->leaderBoardScroll;
      // Shown only if it is still the board the tabs ask for.
      if (list && list->IsActiveAndEnabled() &&
          static_cast<size_t>(CacheIndex(screen->scope, screen->period)) == slot) {
        list->InitData(board);
      }
    }
    screen->SetBlocker(false);
  };
  if (isGlobal) {
    VelmoraApi::Get().GetGlobalLeaderboard(static_cast<int>(type), onFinish);
  } else {
    VelmoraApi::Get().GetLocalLeaderboard(static_cast<int>(type), onFinish);
  }
}

LeaderBoardObject LeaderBoardScreen::ReadBoard(const Json& data, LeaderBoardTypeEnum type) {
  LeaderBoardObject board;
  const std::string playerId = VelmoraApi::GetPlayerId();
  if (data.is_object() && data.contains("userResult")) {
    board.userPlace = IntegerOf(data["userResult"]);
  }
  if (data.is_object() && data.contains("result") && data["result"].is_array()) {
    for (const Json& element : data["result"]) {
      bool isUser = false;
      board.LeaderBoard.push_back(ReadRow(element, playerId, isUser));
      // Counts from 0, so the third row gives 2; if several rows match, the last one stands.
      if (isUser) board.userIndex = static_cast<int32_t>(board.LeaderBoard.size() - 1);
    }
  }
  const GameData& record = GameData::Instance();
  // The pinned row comes from the local record and the held score, not from the reply, and always
  // gets the special name style.
  board.playerStats.isUser = true;
  board.playerStats.userName = record.userName;
  board.playerStats.countryCode = record.countryCode;
  board.playerStats.stars = LeaderBoardStars::GetLeaderBoardMostStars(type);
  board.playerStats.isVIP = true;
  // Ten rows without the player become twelve, the last two blank.
  if (board.userIndex == -1) {
    LeaderBoardPlayerStats filler;
    filler.isHelpCell = true;
    for (int i = 0; i < kFillerRows; ++i) board.LeaderBoard.push_back(filler);
  }
  return board;
}

// ---------------------------------------------------------------- tabs

void LeaderBoardScreen::ShowTabLooks() {
  SetTabLook(globalTab, scope == Scope::global);
  SetTabLook(localTab, scope == Scope::local);
  SetTabLook(weekTab, period == LeaderBoardTypeEnum::week);
  SetTabLook(monthTab, period == LeaderBoardTypeEnum::month);
  SetTabLook(allTimeTab, period == LeaderBoardTypeEnum::allTime);
}

void LeaderBoardScreen::GlobalClick() {
  // Stored before the two calls because both read it; the other tab handlers keep the same order.
  scope = Scope::global;
  ShowTabLooks();
  CurrentLeaderBoardClick();
}

void LeaderBoardScreen::LocalClick() {
  scope = Scope::local;
  ShowTabLooks();
  CurrentLeaderBoardClick();
}

void LeaderBoardScreen::WeekClick() {
  period = LeaderBoardTypeEnum::week;
  ShowTabLooks();
  CurrentLeaderBoardClick();
}

void LeaderBoardScreen::MonthClick() {
  period = LeaderBoardTypeEnum::month;
  ShowTabLooks();
  CurrentLeaderBoardClick();
}

void LeaderBoardScreen::AllTimeClick() {
  period = LeaderBoardTypeEnum::allTime;
  ShowTabLooks();
  CurrentLeaderBoardClick();
}

void LeaderBoardScreen::TryAgainGetData() {
  // Accepted flags are kept, so only the missing scores go out; when none is missing, it goes
  // straight on to the board.
  UpdateAllLeaderBoards();
}

}  // namespace marbleth
