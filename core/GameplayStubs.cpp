/*
 * Routes the question screen's calls to the services around it. Most actions first append a line
 * to the shared call list and then forward to the live singleton if there is one; state accessors
 * and the clock choose between the live object and static fallback fields on each call. Back
 * listeners and network-time listeners have their own bookkeeping, so that one can be withdrawn
 * without disturbing the rest. As the choice is made anew each time, a service that appears later
 * takes over from then on, but values already written to the fallbacks are not carried across.
 */
#include "core/GameplayStubs.h"

#include <algorithm>
#include <utility>

#include "content/SaveManager.h"
#include "core/Gameplay.h"
#include "core/GameplayPopUpsView.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "presentation/CluePictures.h"
#include "presentation/EmojiText.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"
#include "rewards/AdNetworkController.h"
#include "rewards/AdsManager.h"
#include "rewards/FlowingRateUs.h"
#include "rewards/NotificationController.h"

namespace marbleth {

namespace {

std::string Number(int64_t n) {
  return std::to_string(n);
}

// Read afresh at each use instead of being cached, since the menu may come or go between calls.
// Null means that the fallbacks apply.
MainMenuController* Menu() {
  return MainMenuController::instance;
}

}  // namespace

// At 512 entries the oldest 256 are erased before the new one goes in, leaving 257. Dropping half
// at once keeps the shifting of the vector rare. An index into calls is therefore not stable
// across a call to this method.
void GameplayStubs::Record(std::string call) {
  // A long session must not grow the list without end: keep the latest calls.
  if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
  calls.push_back(std::move(call));
}

// Touches only the static fields here, not a live menu or helper. nextToken_ keeps counting, so a
// token held from before the reset cannot match a listener added after it.
void GameplayStubs::Reset() {
  calls.clear();
  canOpenRateUsGamePlay = true;
  isChampionEnter = false;
  currentLevelIndex = 0;
  currentCelebIndex = 0;
  nextUnlockedLevel = nullptr;
  isNewLevelOpen = false;
  isOutOfHeartsOpen = false;
  backClickEvent.clear();
  backArmed_.clear();
  pendingReward = nullptr;
  pendingNoVideo = nullptr;
  internetState = kNoInternet;
  currentDate = 0;
  deltaDistance = 0;
  takeInternetTime_.clear();
}

// ------------------------------------------------------------ main menu

bool& GameplayStubs::CanOpenRateUsGamePlay() {
  // This accessor and the ones after it return a reference, so assigning to the result writes into
  // the live menu or into the fallback. Use it at once: a reference kept while the menu is created
  // or destroyed would point to the wrong place.
  return Menu() != nullptr ? Menu()->canOpenRateUsGamePlay : canOpenRateUsGamePlay;
}

bool& GameplayStubs::IsChampionEnter() {
  return Menu() != nullptr ? Menu()->isChampionEnter : isChampionEnter;
}

int& GameplayStubs::CurrentLevelIndex() {
  return Menu() != nullptr ? Menu()->currentLevelIndex : currentLevelIndex;
}

int& GameplayStubs::CurrentCelebIndex() {
  return Menu() != nullptr ? Menu()->currentCelebIndex : currentCelebIndex;
}

LevelProgress*& GameplayStubs::NextUnlockedLevel() {
  return Menu() != nullptr ? Menu()->nextUnlockedLevel : nextUnlockedLevel;
}

bool& GameplayStubs::IsNewLevelOpen() {
  return Menu() != nullptr ? Menu()->isNewLevelOpen : isNewLevelOpen;
}

bool& GameplayStubs::IsOutOfHeartsOpen() {
  return Menu() != nullptr ? Menu()->isOutOfHeartsOpen : isOutOfHeartsOpen;
}

void GameplayStubs::GoToScreen(int screen) {
  Record("GoToScreen " + Number(screen));
  // The number is cast unchecked, so the screen indices in the header have to match the values of
  // Screens.
  if (Menu() != nullptr) Menu()->GoToScreen(static_cast<Screens>(screen));
}

void GameplayStubs::OpenStore() {
  Record("OpenStore");
  if (Menu() != nullptr) Menu()->OpenStore();
}

void GameplayStubs::UpdateCoins() {
  Record("UpdateCoins");
  if (Menu() != nullptr) Menu()->UpdateCoins();
}

// The pop-up manager has priority. Without one, the pop-up is created as a child of the question
// screen, provided that the screen exists and its template is registered; otherwise the request is
// recorded and nothing opens.
void GameplayStubs::OpenOutOfHearts() {
  Record("OpenOutOfHearts");
  if (PopUpManager* popUps = PopUpManager::Instance) {
    popUps->OpenOutOfHearts();
    return;
  }
  // Without a pop-up manager: over the question screen, above its blocker.
  Engine& engine = Engine::Get();
  if (Gameplay::Instance != nullptr && engine.templates().Has(GameplayPopUpsView::kOutOfHearts)) {
    engine.Instantiate(GameplayPopUpsView::kOutOfHearts, Gameplay::Instance->node());
  }
}

void GameplayStubs::OpenRateUs(float seconds) {
  // Written in tenths of a second and cut to a whole number, which keeps float formatting out of
  // the record: 1.5 seconds becomes "15ds".
  Record("OpenRateUs " + Number(static_cast<int64_t>(seconds * 10)) + "ds");
  if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenRateUs(seconds);
}

void GameplayStubs::OpenWatchVideo() {
  Record("OpenWatchVideo");
  if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenWatchVideo();
}

void GameplayStubs::RateUsTextsLocalize() {
  Record("RateUsTextsLocalize");
  // Only the rateUsNext strip is refreshed, and only if it carries a FlowingRateUs behaviour.
  if (Gameplay* gameplay = Gameplay::Instance; gameplay && gameplay->rateUsNext) {
    if (auto* strip = gameplay->rateUsNext->GetBehaviour<FlowingRateUs>()) strip->TextsLocalize();
  }
}

// Each tag has a counter, and a listener remembers the value it was armed with. Adding "a" twice
// gives the first listener 1 and the second 2; on back, the first sees 2, does not match and
// returns, while the second runs. A new listener thus replaces the earlier one with the same tag,
// though both stay in the list until it is dropped.
void GameplayStubs::AddBackClick(const std::string& tag, std::function<void()> action) {
  // The menu's list cannot drop one listener, so each one checks that it is
  // still the armed one for its tag.
  const int generation = ++backArmed_[tag];
  auto once = [tag, generation, action = std::move(action)] {
    auto armed = backArmed_.find(tag);
    if (armed == backArmed_.end() || armed->second != generation) return;
    // Disarmed before the action runs, so that the action may add a new listener under the same
    // tag without it being disarmed afterwards, and a second back press cannot run this one again.
    ++armed->second;
    if (action) action();
  };
  if (Menu() != nullptr) {
    Menu()->backClickEvent.push_back(std::move(once));
  } else {
    backClickEvent.push_back(std::move(once));
  }
}

// Raising the counter leaves the listener in the list but makes its check fail. An unknown tag is
// ignored.
void GameplayStubs::RemoveBackClick(const std::string& tag) {
  auto armed = backArmed_.find(tag);
  if (armed != backArmed_.end()) ++armed->second;
}

void GameplayStubs::BackClick() {
  if (Menu() != nullptr) {
    Menu()->BackClick();
    return;
  }
  // The list is moved out and emptied first, because a listener may call AddBackClick. What it
  // adds goes into the fresh list and waits for the next back press instead of running in this
  // round.
  auto listeners = std::move(backClickEvent);
  backClickEvent.clear();
  for (auto& listener : listeners) {
    if (listener) listener();
  }
}

// -------------------------------------------------------------- services

void GameplayStubs::Play(const std::string& id) {
  Record("Play " + id);
  SoundController::PlaySound(id);
}

void GameplayStubs::UpdateHeartNotification(int id, int topicId, int64_t timeToSend) {
  Record("UpdateHeartNotification " + Number(id) + " " + Number(topicId) + " " +
         Number(timeToSend));
  NotificationController::UpdateHeartNotification(id, topicId, timeToSend);
}

void GameplayStubs::DecreaseFromHeartNotification(int id, int topicId, int64_t timeToSend) {
  Record("DecreaseFromHeartNotification " + Number(id) + " " + Number(topicId) + " " +
         Number(timeToSend));
  NotificationController::DecreaseFromHeartNotification(id, topicId, timeToSend);
}

void GameplayStubs::RemoveFromHeartNotification(int id, int topicId) {
  Record("RemoveFromHeartNotification " + Number(id) + " " + Number(topicId));
  NotificationController::RemoveFromHeartNotification(id, topicId);
}

// This and the other LogEvent methods only record; no service is called after them.
void GameplayStubs::LogEventFailedIn5Tries(const std::string& answer) {
  Record("LogEventFailedIn5Tries " + answer);
}

void GameplayStubs::LogEventQuestionFinish(int questionSolved, const std::string& answer) {
  Record("LogEventQuestionFinish " + Number(questionSolved) + " " + answer);
}

void GameplayStubs::LogEventQuestionFinishChampion(int solvedToday, const std::string& answer) {
  Record("LogEventQuestionFinishChampion " + Number(solvedToday) + " " + answer);
}

void GameplayStubs::LogEventWithLanguageParameter(const std::string& event) {
  Record("LogEventWithLanguageParameter " + event);
}

void GameplayStubs::LogEventRewardedFinish(const std::string& from) {
  Record("LogEventRewardedFinish " + from);
}

void GameplayStubs::LogEventBug(const std::string& where, const std::string& version) {
  Record("LogEventBug " + where + " " + version);
}

// Recorded even when nothing flies. The animation needs a live menu, a start node and a star
// template name, because the menu supplies the canvas and the target.
void GameplayStubs::StarAnimation(Node* start, int64_t amount) {
  Record("StarAnimation " + Number(amount));
  MainMenuController* menu = Menu();
  if (menu == nullptr || start == nullptr || menu->flyingStarTemplate.empty()) return;
  Utilities::StarAnimation(menu->flyingStarTemplate, start, menu->mainCanvas, menu->starAnimTarget,
                           amount);
}

void GameplayStubs::Animation(Node* start, int64_t amount) {
  Record("Animation " + Number(amount));
  MainMenuController* menu = Menu();
  if (menu == nullptr || start == nullptr || menu->flyingCoinTemplate.empty()) return;
  Utilities::Animation(menu->flyingCoinTemplate, start, menu->mainCanvas, menu->coinAnimTarget,
                       amount);
}

// With an ad network the callbacks are handed over and the pending fields stay as they were.
// Without one they are parked there, and a second request overwrites the first, whose callbacks
// then never run.
void GameplayStubs::ShowRewardedAd(std::function<void()> onReward,
                                   std::function<void()> onNoVideo) {
  Record("ShowRewardedAd");
  if (AdNetworkController::instance != nullptr) {
    AdsManager::ShowRewardedAd(std::move(onReward), std::move(onNoVideo));
    return;
  }
  pendingReward = std::move(onReward);
  pendingNoVideo = std::move(onNoVideo);
}

// ----------------------------------------------------------------- texts

std::string GameplayStubs::LanguageCode() {
  return Languagecontroller::GetCurrentLangString();
}

// An unknown key comes back as itself, so a missing text shows up as its key instead of as a
// blank.
std::string GameplayStubs::Lookup(const std::string& key) {
  const LanguageTexts* texts = Languagecontroller::FindKey(key);
  return texts != nullptr ? Languagecontroller::Lookup(*texts) : key;
}

// For an unknown key the key itself is shown, set left to right, since the element may still have
// the direction of an earlier text.
void GameplayStubs::Localize(Text& element, const std::string& key, const std::string& suffix) {
  if (const LanguageTexts* texts = Languagecontroller::FindKey(key)) {
    Languagecontroller::Localize(element, *texts, suffix);
    return;
  }
  element.SetRightToLeft(false);
  element.SetText(key + suffix);
}

void GameplayStubs::ShowInLanguage(Text& element, const std::string& text) {
  Languagecontroller::ShowInLanguage(element, text);
}

std::string GameplayStubs::FixRTLNumbers(const std::string& text) {
  return Languagecontroller::FixRTLNumbers(text);
}

std::string GameplayStubs::Suffix(const char* text, int number) {
  // Appending, not `"..." + std::to_string`: GCC 12 at -O3 warns falsely
  // (restrict) on the latter.
  std::string out = text;
  out += std::to_string(number);
  return out;
}

std::string GameplayStubs::ShapeArabic(const std::string& text) {
  return Languagecontroller::ShapeArabic(text);
}

std::string GameplayStubs::FixEmojiText(const std::string& clue, Text& element) {
  return EmojiText::FixEmojiText(clue, element, EmojiTextType::gameplay);
}

void GameplayStubs::WarmUpCluePictures() {
  // Does nothing while no database is selected.
  if (const LevelsDataBase* dataBase = Utilities::GetCurrentDataBase()) {
    CluePictures::WarmUp(*dataBase);
  }
}

// --------------------------------------------------------- network clock

int GameplayStubs::InternetState() {
  if (const GameHelper* helper = GameHelper::Instance()) {
    // The helper's state is compared with kYesApi and its neighbours as a plain number, so its
    // enum must keep the same numbering.
    return static_cast<int>(helper->internetState);
  }
  return internetState;
}

// The fallback adds the device time elapsed since the fetch to the fetched time. If the network
// said 1000 when the device said 900, then at device time 930 the result is 1000 + 930 - 900 =
// 1030. A wrong device clock cancels out, but changing it after the fetch shifts the result.
int64_t GameplayStubs::NetworkNow() {
  if (const GameHelper* helper = GameHelper::Instance()) return helper->NetworkNowUnixSeconds();
  return currentDate + DeviceNow() - deltaDistance;
}

int64_t GameplayStubs::DeviceNow() {
  return Utilities::GetDateTimeNow().unixSeconds;
}

// Keep the returned token: it is the only way to remove the listener, and its sign tells
// RemoveTakeInternetTime which of the two lists to search. Fallback tokens count up from 1.
int GameplayStubs::AddTakeInternetTime(std::function<void()> listener) {
  // Tokens of the helper's list are negative, so that the two never mix.
  if (GameHelper* helper = GameHelper::Instance()) {
    return -helper->takeInternetTime.Add(std::move(listener));
  }
  const int token = nextToken_++;
  takeInternetTime_[token] = std::move(listener);
  return token;
}

// A negative token has its sign turned back for the helper's list, and is dropped quietly if the
// helper is gone. A token no longer in the fallback map has no effect.
void GameplayStubs::RemoveTakeInternetTime(int token) {
  if (token < 0) {
    if (GameHelper* helper = GameHelper::Instance()) helper->takeInternetTime.Remove(-token);
    return;
  }
  takeInternetTime_.erase(token);
}

void GameplayStubs::RaiseTakeInternetTime() {
  // Iterates over a copy, so that listeners may add or remove others while being called. One
  // removed during the round is still called in it, and one added waits for the next. The map's
  // order makes it first added, first called.
  const auto snapshot = takeInternetTime_;
  for (const auto& [token, listener] : snapshot) {
    if (listener) listener();
  }
}

// Sets the fallback clock, which is read only while no GameHelper exists. Listeners are not told;
// that takes a separate RaiseTakeInternetTime.
void GameplayStubs::SetNetworkTime(int64_t networkNow) {
  internetState = kYesApi;
  currentDate = networkNow;
  deltaDistance = DeviceNow();
}

// ------------------------------------------------------------ save store

void GameplayStubs::SaveData() {
  Record("SaveData");
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
}

}  // namespace marbleth
