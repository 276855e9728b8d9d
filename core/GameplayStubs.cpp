#include "core/GameplayStubs.h"

#include <algorithm>
#include <utility>

#include "content/SaveManager.h"
#include "core/Gameplay.h"
#include "core/GameplayPopUpsView.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace marbleth {

namespace {

std::string Number(int64_t n) {
  return std::to_string(n);
}

}  // namespace

void GameplayStubs::Record(std::string call) {
  // A long session must not grow the list without end: keep the latest calls.
  if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
  calls.push_back(std::move(call));
}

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
  backTags_.clear();
  pendingReward = nullptr;
  pendingNoVideo = nullptr;
  internetState = kNoInternet;
  currentDate = 0;
  deltaDistance = 0;
  takeInternetTime_.clear();
}

// ------------------------------------------------------------ main menu

void GameplayStubs::GoToScreen(int screen) {
  Record("GoToScreen " + Number(screen));
}

void GameplayStubs::OpenStore() {
  Record("OpenStore");
}

void GameplayStubs::UpdateCoins() {
  Record("UpdateCoins");
}

void GameplayStubs::OpenOutOfHearts() {
  Record("OpenOutOfHearts");
  // Over the question screen, above its blocker, until a pop-up manager
  // shows it.
  Engine& engine = Engine::Get();
  if (Gameplay::Instance != nullptr && engine.HasTemplate(GameplayPopUpsView::kOutOfHearts)) {
    engine.Instantiate(GameplayPopUpsView::kOutOfHearts, Gameplay::Instance->node());
  }
}

void GameplayStubs::OpenRateUs(float seconds) {
  Record("OpenRateUs " + Number(static_cast<int64_t>(seconds * 10)) + "ds");
}

void GameplayStubs::RateUsTextsLocalize() {
  Record("RateUsTextsLocalize");
}

void GameplayStubs::AddBackClick(const std::string& tag, std::function<void()> action) {
  backClickEvent.push_back(std::move(action));
  backTags_.push_back(tag);
}

void GameplayStubs::RemoveBackClick(const std::string& tag) {
  const auto it = std::find(backTags_.begin(), backTags_.end(), tag);
  if (it == backTags_.end()) return;
  const auto index = it - backTags_.begin();
  backTags_.erase(it);
  backClickEvent.erase(backClickEvent.begin() + index);
}

void GameplayStubs::BackClick() {
  auto listeners = std::move(backClickEvent);
  backClickEvent.clear();
  backTags_.clear();
  for (auto& listener : listeners) {
    if (listener) listener();
  }
}

// -------------------------------------------------------------- services

void GameplayStubs::Play(const std::string& id) {
  Record("Play " + id);
}

void GameplayStubs::UpdateHeartNotification(int id, int topicId, int64_t timeToSend) {
  Record("UpdateHeartNotification " + Number(id) + " " + Number(topicId) + " " +
         Number(timeToSend));
}

void GameplayStubs::DecreaseFromHeartNotification(int id, int topicId, int64_t timeToSend) {
  Record("DecreaseFromHeartNotification " + Number(id) + " " + Number(topicId) + " " +
         Number(timeToSend));
}

void GameplayStubs::RemoveFromHeartNotification(int id, int topicId) {
  Record("RemoveFromHeartNotification " + Number(id) + " " + Number(topicId));
}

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

void GameplayStubs::StarAnimation(Node* /*start*/, int64_t amount) {
  Record("StarAnimation " + Number(amount));
}

void GameplayStubs::Animation(Node* /*start*/, int64_t amount) {
  Record("Animation " + Number(amount));
}

void GameplayStubs::ShowRewardedAd(std::function<void()> onReward,
                                   std::function<void()> onNoVideo) {
  Record("ShowRewardedAd");
  pendingReward = std::move(onReward);
  pendingNoVideo = std::move(onNoVideo);
}

// ----------------------------------------------------------------- texts

std::string GameplayStubs::LanguageCode() {
  return "en";
}

std::string GameplayStubs::Lookup(const std::string& key) {
  return key;
}

void GameplayStubs::Localize(Text& element, const std::string& key, const std::string& suffix) {
  element.SetRightToLeft(false);
  element.SetText(Lookup(key) + suffix);
}

void GameplayStubs::ShowInLanguage(Text& element, const std::string& text) {
  element.SetRightToLeft(false);
  element.SetText(text);
}

std::string GameplayStubs::FixRTLNumbers(const std::string& text) {
  return text;
}

std::string GameplayStubs::ShapeArabic(const std::string& text) {
  const IArabicShaper* shaper = Platform::Get().arabicShaper;
  return shaper != nullptr ? shaper->Shape(text) : text;
}

std::string GameplayStubs::FixEmojiText(const std::string& clue, Text& /*element*/) {
  return clue;
}

// --------------------------------------------------------- network clock

int GameplayStubs::InternetState() {
  return internetState;
}

int64_t GameplayStubs::NetworkNow() {
  return currentDate + DeviceNow() - deltaDistance;
}

int64_t GameplayStubs::DeviceNow() {
  const IClock* clock = Platform::Get().clock;
  return clock != nullptr ? clock->NowUnixSeconds() : 0;
}

int GameplayStubs::AddTakeInternetTime(std::function<void()> listener) {
  const int token = nextToken_++;
  takeInternetTime_[token] = std::move(listener);
  return token;
}

void GameplayStubs::RemoveTakeInternetTime(int token) {
  takeInternetTime_.erase(token);
}

void GameplayStubs::RaiseTakeInternetTime() {
  const auto snapshot = takeInternetTime_;
  for (const auto& [token, listener] : snapshot) {
    if (listener) listener();
  }
}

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
