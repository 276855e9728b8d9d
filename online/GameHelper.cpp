#include "online/GameHelper.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "online/ConnectivityHttp.h"
#include "online/EventsManager.h"
#include "online/FlagImages.h"
#include "online/HttpWait.h"
#include "online/LeaderBoardStars.h"
#include "online/VelmoraApi.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Utilities.h"
#include "rewards/NotificationController.h"

namespace marbleth {

namespace {

// The player's progress in the content database now chosen, or null.
LevelsDataBase* CurrentDataBase() {
  GameData& data = GameData::Instance();
  // Iterates by reference, so the pointer returned leads into the player record itself and changes
  // made through it are changes to that record.
  for (LevelsDataBase& db : data.levelsDataBase) {
    if (db.dataBase == data.currentDataBase) return &db;
  }
  return nullptr;
}

bool QuestionScreenActive() {
  return Gameplay::Instance != nullptr && Gameplay::Instance->IsActiveAndEnabled();
}

int64_t DeviceNowUnixSeconds() {
  return Utilities::GetDateTimeNow().unixSeconds;
}

}  // namespace

GameHelper::~GameHelper() {
  // The engine may drop the tree without destroy hooks (on reset).
  StopWatchingRequests();
  if (instance_ == this) instance_ = nullptr;
}

void GameHelper::Awake() {
  if (instance_ && instance_ != this) {
    SetEnabled(false);  // no start or update before the deferred destroy
    Engine::Get().Destroy(node());
    return;
  }
  instance_ = this;
  Engine::Get().DontDestroyOnLoad(node());
  WatchRequests();
}

void GameHelper::Start() {
  if (IDevice* device = Platform::Get().device) {
    deviceUdid = device->DeviceId();
    onlineReturns_ = device->OnlineReturns();
  }
  // Before the id can go out in a link, a score, a backup or a push sign-up.
  if (registration_) registration_->Begin();
}

void GameHelper::OnDestroy() {
  StopWatchingRequests();
  if (instance_ == this) instance_ = nullptr;
}

// ---------------------------------------------------------------- connectivity

void GameHelper::WatchRequests() {
  IHttp* http = Platform::Get().http;
  if (http == nullptr || watchedHttp_) return;
  watchedHttp_ = std::make_unique<ConnectivityHttp>(*http, [](const std::string& url) {
    if (GameHelper* helper = Instance()) helper->OnRequestSucceeded(url);
  });
  registration_ = std::make_unique<DeviceRegistration>(*watchedHttp_);
  Platform::Get().http = registration_.get();
}

void GameHelper::StopWatchingRequests() {
  if (!watchedHttp_) return;
  // Only when no other client has been installed since.
  PlatformServices& services = Platform::Get();
  if (services.http == registration_.get()) services.http = &watchedHttp_->inner();
  registration_.reset();
  watchedHttp_.reset();
}

void GameHelper::OnRequestSucceeded(const std::string& url) {
  // Before the first fetch has ended the state says nothing yet.
  if (!fetchFoundNoTime_ || isInInternetProcces) return;
  // The fetch's own requests decide the state themselves.
  if (url == ServiceUrl(FireStoreData::Instance().timerURL) || url == ServiceUrl(probeURL)) return;
  const double now = Engine::Get().time();
  if (now - lastRecheckAfterSuccess_ < kRecheckAfterSuccessSeconds) return;
  lastRecheckAfterSuccess_ = now;
  GetInternetTime();
}

void GameHelper::CheckDeviceCameOnline(float dt) {
  onlinePoll_ += dt;
  if (onlinePoll_ < 1.f) return;
  onlinePoll_ = 0;
  IDevice* device = Platform::Get().device;
  if (device == nullptr) return;
  const int returns = device->OnlineReturns();
  if (returns == onlineReturns_) return;
  onlineReturns_ = returns;
  if (!HasNetworkTime()) GetInternetTime();
}

void GameHelper::RecheckConnectivity(std::function<void()> then) {
  if (HasNetworkTime()) {
    if (then) then();
    return;
  }
  if (then) {
    auto token = std::make_shared<int>(0);
    const double asked = Engine::Get().time();
    *token = takeInternetTime.Add([this, token, asked, then = std::move(then)] {
      takeInternetTime.Remove(*token);
      if (Engine::Get().time() - asked <= kRecheckAnswerSeconds) then();
    });
  }
  GetInternetTime();
}

// ---------------------------------------------------------------- network time

void GameHelper::GetInternetTime() {
  if (isInInternetProcces) return;
  StartRoutine(HandleInternetTime());
}

Routine GameHelper::HandleInternetTime() {
  isInInternetProcces = true;
  internetState = InternetState::noInternet;
  auto pending =
      HttpWait::Get(ServiceUrl(FireStoreData::Instance().timerURL), kTimeFetchTimeoutSeconds);
  co_await WaitUntil{[answer = pending.get()] { return answer->done; }};
  isInInternetProcces = false;
  if (!pending->response.Ok()) {
    fetchFoundNoTime_ = true;
    StartRoutine(InternetCheck());  // not waited for
    co_return;
  }
  // A body that is not a whole number ends the fetch with no result.
  if (std::optional<int64_t> seconds = ParseUnixSeconds(pending->response.body)) {
    ApplyNetworkTime(*seconds);
  } else {
    fetchFoundNoTime_ = true;
  }
}

void GameHelper::ApplyNetworkTime(int64_t unixSeconds) {
  fetchFoundNoTime_ = false;
  internetState = InternetState::yesApi;
  currentDate = DateTimeOffset{unixSeconds, 0};
  deltaDistance = DeviceNowUnixSeconds();
  HandleDayPass();
  takeInternetTime.Invoke();
}

Routine GameHelper::InternetCheck() {
  auto pending = HttpWait::Get(ServiceUrl(probeURL));
  co_await WaitUntil{[answer = pending.get()] { return answer->done; }};
  if (pending->response.Ok()) {
    internetState = InternetState::noApiYeaInternet;
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventApiClockFailInternetSuccess);
  } else {
    internetState = InternetState::noInternet;
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventApiClockFailInternetFail);
  }
  takeInternetTime.Invoke();
}

int64_t GameHelper::NetworkNowUnixSeconds() const {
  // With currentDate 1000000 and deltaDistance 1000300 (a device 300 seconds ahead), a call when
  // the device shows 1000360 gives 1000060.
  return currentDate.unixSeconds + DeviceNowUnixSeconds() - deltaDistance;
}

std::optional<int64_t> GameHelper::ParseUnixSeconds(const std::string& body) {
  size_t begin = 0;
  size_t end = body.size();
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (begin < end && space(body[begin])) ++begin;
  while (end > begin && space(body[end - 1])) --end;
  // from_chars takes a '-' sign only.
  if (begin < end && body[begin] == '+') {
    ++begin;
    if (begin < end && body[begin] == '-') return std::nullopt;
  }
  int64_t value = 0;
  const char* first = body.data() + begin;
  const char* last = body.data() + end;
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || stop != last) return std::nullopt;  // out of range or not all digits
  return value;
}

std::string GameHelper::ServiceUrl(const std::string& setting) {
  // The empty test comes first because front() must not be called on an empty string; an empty
  // setting is returned unchanged.
  if (!setting.empty() && setting.front() == '/') return Utilities::SitePageUrl(setting);
  return setting;
}

// ---------------------------------------------------------------- day change

void GameHelper::HandleDayPass() {
  GameData& data = GameData::Instance();
  const int today = currentDate.DayOfYear();
  const int thisYear = currentDate.Year();
  // Both parts are needed at New Year: going from day 365 of 2025 to day 1 of 2026 passes the day
  // test, but the year test fails and the reset goes ahead. A second fetch on the same day returns
  // here.
  if (data.dayOfYear >= today && data.year >= thisYear) return;
  data.dayOfYear = today;
  data.year = thisYear;
  LevelsDataBase* db = CurrentDataBase();
  if (!db) return;
  db->championQuestionSolvedDay = 0;
  if (!db->championObject) return;
  if (QuestionScreenActive()) {
    db->championObject->needsToDelete = true;  // dropped when the player leaves the question
  } else {
    db->championObject.reset();
  }
}

void GameHelper::CheckDeleteChampion() {
  LevelsDataBase* db = CurrentDataBase();
  if (!db || !db->championObject || !db->championObject->needsToDelete) return;
  // A finished quiz still owes its prize: the champion screen hands it out
  // and drops the quiz then.
  if (ChampionPrizePending(*db->championObject)) return;
  db->championObject.reset();
}

bool GameHelper::ChampionPrizePending(const ChampionObject& quiz) {
  return quiz.needsToTakePrize && !quiz.isFromVideo;
}

// ---------------------------------------------------------------- resume

void GameHelper::OnApplicationPause(bool paused) {
  // Going into the background returns here without touching pauseFromAds, so the mark is still
  // there on the way back, where it is used once and cleared.
  if (paused || !isStartSessionMainMenu) return;
  if (pauseFromAds) {
    // Back from a video: the old time still holds, no new request.
    Utilities::WaitFrameFunction(*this, [this] { takeInternetTime.Invoke(); });
  } else {
    Utilities::WaitFrameFunction(*this, [this] { GetInternetTime(); });
    CancelNotificationsFromBar();
  }
  pauseFromAds = false;
}

// ---------------------------------------------------------------- start-up

void GameHelper::InitGameHelper() {
  PlatformServices& services = Platform::Get();
  if (services.notifications) services.notifications->RequestPermission([](bool) {});
  if (GameData::Instance().isFirstEnter) isFirstSession = true;
  if (services.device) services.device->KeepScreenAwake(true);
  CancelNotificationsFromBar();
  RetentionNotifications();
  ResendedNotifications();
  notificationsStarted_ = true;
  CheckDeleteChampion();
}

// ---------------------------------------------------------------- reminders

void GameHelper::Update(float dt) {
  CheckDeviceCameOnline(dt);
  if (registration_) registration_->Tick();
  if (!notificationsStarted_) return;
  notificationCoolDown -= dt;
  if (notificationCoolDown > 0) return;
  ResendedNotifications();
  notificationCoolDown = notificationResendTimeSec;
}

void GameHelper::RetentionNotifications() {
  // Only ever raises the flag; a result of false leaves an earlier true in place.
  if (NotificationController::RetentionNotifications(isFirstSession)) {
    isNeedToOpenNotification = true;
  }
}

void GameHelper::ResendedNotifications() {
  NotificationController::ResendedNotifications(isFirstSession);
}

void GameHelper::CancelNotificationsFromBar() {
  if (INotifications* notifications = Platform::Get().notifications) notifications->ClearShown();
}

// ---------------------------------------------------------------- leaderboards

void GameHelper::UpdateLeaderBoard() {
  VelmoraApi& api = VelmoraApi::Get();
  const bool nameChosen = GameData::Instance().userName != "default";
  for (LeaderBoardTypeEnum type : kLeaderBoardTypes) {
    // Captures just the board type by value, so the answer can arrive after this helper is gone.
    auto onFinish = [type](const nlohmann::json& node, bool error) {
      if (error) return;  // the next main-menu start sends again
      // For a node that is not a JSON object find gives end(), so such an answer changes nothing.
      auto data = node.find("data");
      if (data != node.end()) LeaderBoardStars::ApplyNewPeriod(type, *data);
    };
    const int wireType = static_cast<int>(type);
    const std::string& held = LeaderBoardStars::HeldId(type);
    if (nameChosen) {
      api.UpdateLeaderboardSystem(wireType, held, LeaderBoardStars::GetLeaderBoardMostStars(type),
                                  onFinish);
    } else {
      api.GetCurrentLeaderboardId(wireType, held, onFinish);
    }
  }
}

// ---------------------------------------------------------------- flags

std::optional<std::string> GameHelper::GetCountryFlag(const std::string& countryCode) {
  if (std::optional<std::string> picture = FlagImages::Load(FlagImages::kPrefix + countryCode)) {
    return picture;
  }
  // The mark is not kept per code: once one missing flag is reported, a different missing code
  // goes unreported.
  if (!isAlreadySentFlagEvent) {
    EventsManager::LogEventMissingFlag(countryCode);
    isAlreadySentFlagEvent = true;
  }
  return std::nullopt;
}

}  // namespace marbleth
