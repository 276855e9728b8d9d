#include "core/GameplayServices.h"

#include <utility>

#include "content/SaveManager.h"
#include "core/Gameplay.h"
#include "online/EventsManager.h"
#include "online/GameHelper.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "presentation/CluePictures.h"
#include "presentation/EmojiText.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"
#include "rewards/AdsManager.h"
#include "rewards/FlowingRateUs.h"
#include "rewards/NotificationController.h"

namespace marbleth {

namespace {

MainMenuController* Menu() {
  return MainMenuController::instance;
}

}  // namespace

// ------------------------------------------------------------ main menu

bool GameplayServices::CanOpenRateUsGamePlay() {
  return Menu() == nullptr || Menu()->canOpenRateUsGamePlay;
}

bool GameplayServices::IsChampionEnter() {
  return Menu() != nullptr && Menu()->isChampionEnter;
}

void GameplayServices::SetChampionEnter(bool entered) {
  if (Menu() != nullptr) Menu()->isChampionEnter = entered;
}

int GameplayServices::CurrentLevelIndex() {
  return Menu() != nullptr ? Menu()->currentLevelIndex : 0;
}

int GameplayServices::CurrentCelebIndex() {
  return Menu() != nullptr ? Menu()->currentCelebIndex : 0;
}

void GameplayServices::SetCurrentCelebIndex(int index) {
  if (Menu() != nullptr) Menu()->currentCelebIndex = index;
}

LevelProgress* GameplayServices::NextUnlockedLevel() {
  return Menu() != nullptr ? Menu()->nextUnlockedLevel : nullptr;
}

bool GameplayServices::IsNewLevelOpen() {
  return Menu() != nullptr && Menu()->isNewLevelOpen;
}

void GameplayServices::SetNewLevelOpen() {
  if (Menu() != nullptr) Menu()->isNewLevelOpen = true;
}

bool GameplayServices::IsOutOfHeartsOpen() {
  return Menu() != nullptr && Menu()->isOutOfHeartsOpen;
}

void GameplayServices::SetOutOfHeartsOpen(bool open) {
  if (Menu() != nullptr) Menu()->isOutOfHeartsOpen = open;
}

void GameplayServices::GoToScreen(int screen) {
  if (Menu() != nullptr) Menu()->GoToScreen(static_cast<Screens>(screen));
}

void GameplayServices::OpenStore() {
  if (Menu() != nullptr) Menu()->OpenStore();
}

void GameplayServices::UpdateCoins() {
  if (Menu() != nullptr) Menu()->UpdateCoins();
}

void GameplayServices::OpenOutOfHearts() {
  if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenOutOfHearts();
}

void GameplayServices::OpenRateUs(float seconds) {
  if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenRateUs(seconds);
}

void GameplayServices::OpenWatchVideo() {
  if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenWatchVideo();
}

void GameplayServices::RateUsTextsLocalize() {
  if (Gameplay* gameplay = Gameplay::Instance; gameplay && gameplay->rateUsNext) {
    if (auto* strip = gameplay->rateUsNext->GetBehaviour<FlowingRateUs>()) strip->TextsLocalize();
  }
}

void GameplayServices::AddBackClick(const std::string& tag, std::function<void()> action) {
  // The menu's list cannot drop one listener, so each one checks that it is
  // still the armed one for its tag.
  const int generation = ++backArmed_[tag];
  auto once = [tag, generation, action = std::move(action)] {
    auto armed = backArmed_.find(tag);
    if (armed == backArmed_.end() || armed->second != generation) return;
    ++armed->second;
    if (action) action();
  };
  if (Menu() != nullptr) {
    Menu()->backClickEvent.push_back(std::move(once));
  }
}

void GameplayServices::RemoveBackClick(const std::string& tag) {
  auto armed = backArmed_.find(tag);
  if (armed != backArmed_.end()) ++armed->second;
}

void GameplayServices::BackClick() {
  if (Menu() != nullptr) Menu()->BackClick();
}

// -------------------------------------------------------------- services

void GameplayServices::Play(const std::string& id) {
  SoundController::PlaySound(id);
}

void GameplayServices::UpdateHeartNotification(int id, int topicId, int64_t timeToSend) {
  NotificationController::UpdateHeartNotification(id, topicId, timeToSend);
}

void GameplayServices::DecreaseFromHeartNotification(int id, int topicId, int64_t timeToSend) {
  NotificationController::DecreaseFromHeartNotification(id, topicId, timeToSend);
}

void GameplayServices::RemoveFromHeartNotification(int id, int topicId) {
  NotificationController::RemoveFromHeartNotification(id, topicId);
}

void GameplayServices::LogEventFailedIn5Tries(const std::string& answer) {
  EventsManager::LogEventFailedIn5Tries(answer);
}

void GameplayServices::LogEventQuestionFinish(int questionSolved, const std::string& answer) {
  EventsManager::LogEventQuestionFinish(questionSolved, answer);
}

void GameplayServices::LogEventQuestionFinishChampion(int solvedToday, const std::string& answer) {
  EventsManager::LogEventQuestionFinishChampion(solvedToday, answer);
}

void GameplayServices::LogEventWithLanguageParameter(const std::string& event) {
  EventsManager::LogEventWithLanguageParameter(event);
}

void GameplayServices::LogEventRewardedFinish(const std::string& from) {
  EventsManager::LogEventRewardedFinish(from);
}

void GameplayServices::LogEventBug(const std::string& where, const std::string& version) {
  EventsManager::LogEventBug(where, version);
}

void GameplayServices::StarAnimation(Node* start, int64_t amount) {
  MainMenuController* menu = Menu();
  if (menu == nullptr || start == nullptr || menu->flyingStarTemplate.empty()) return;
  Utilities::StarAnimation(menu->flyingStarTemplate, start, menu->mainCanvas, menu->starAnimTarget,
                           amount);
}

void GameplayServices::Animation(Node* start, int64_t amount) {
  MainMenuController* menu = Menu();
  if (menu == nullptr || start == nullptr || menu->flyingCoinTemplate.empty()) return;
  Utilities::Animation(menu->flyingCoinTemplate, start, menu->mainCanvas, menu->coinAnimTarget,
                       amount);
}

void GameplayServices::ShowRewardedAd(std::function<void()> onReward,
                                      std::function<void()> onNoVideo) {
  AdsManager::ShowRewardedAd(std::move(onReward), std::move(onNoVideo));
}

// ----------------------------------------------------------------- texts

std::string GameplayServices::LanguageCode() {
  return Languagecontroller::GetCurrentLangString();
}

std::string GameplayServices::Lookup(const std::string& key) {
  const LanguageTexts* texts = Languagecontroller::FindKey(key);
  return texts != nullptr ? Languagecontroller::Lookup(*texts) : key;
}

void GameplayServices::Localize(Text& element, const std::string& key, const std::string& suffix) {
  if (const LanguageTexts* texts = Languagecontroller::FindKey(key)) {
    Languagecontroller::Localize(element, *texts, suffix);
    return;
  }
  element.SetRightToLeft(false);
  element.SetText(key + suffix);
}

void GameplayServices::ShowInLanguage(Text& element, const std::string& text) {
  Languagecontroller::ShowInLanguage(element, text);
}

std::string GameplayServices::FixRTLNumbers(const std::string& text) {
  return Languagecontroller::FixRTLNumbers(text);
}

std::string GameplayServices::Suffix(const char* text, int number) {
  // Appending, not `"..." + std::to_string`: GCC 12 at -O3 warns falsely
  // (restrict) on the latter.
  std::string out = text;
  out += std::to_string(number);
  return out;
}

std::string GameplayServices::ShapeArabic(const std::string& text) {
  return Languagecontroller::ShapeArabic(text);
}

std::string GameplayServices::FixEmojiText(const std::string& clue, Text& element) {
  return EmojiText::FixEmojiText(clue, element, EmojiTextType::gameplay);
}

void GameplayServices::WarmUpCluePictures() {
  if (const LevelsDataBase* dataBase = Utilities::GetCurrentDataBase()) {
    CluePictures::WarmUp(*dataBase);
  }
}

// --------------------------------------------------------- network clock

int GameplayServices::InternetState() {
  if (const GameHelper* helper = GameHelper::Instance()) {
    return static_cast<int>(helper->internetState);
  }
  return kNoInternet;
}

int64_t GameplayServices::NetworkNow() {
  if (const GameHelper* helper = GameHelper::Instance()) return helper->NetworkNowUnixSeconds();
  return DeviceNow();
}

int64_t GameplayServices::DeviceNow() {
  return Utilities::GetDateTimeNow().unixSeconds;
}

int GameplayServices::AddTakeInternetTime(std::function<void()> listener) {
  GameHelper* helper = GameHelper::Instance();
  return helper != nullptr ? helper->takeInternetTime.Add(std::move(listener)) : 0;
}

void GameplayServices::RemoveTakeInternetTime(int token) {
  GameHelper* helper = GameHelper::Instance();
  if (helper != nullptr && token != 0) helper->takeInternetTime.Remove(token);
}

// ------------------------------------------------------------ save store

void GameplayServices::SaveData() {
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
}

}  // namespace marbleth
