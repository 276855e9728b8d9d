#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online/ConnectivityHttp.h"
#include "online/DeviceRegistration.h"
#include "online/InternetState.h"
#include "online/ListenerList.h"
#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "presentation/DateTimeOffset.h"

namespace marbleth {

class Node;
struct ChampionObject;
struct HttpResult;

// The long-lived helper of the whole run: the trusted network clock, the
// connectivity state, the device id, the game-day change and what happens on
// resume. Routines that must outlive the screen or pop-up that asks for
// them (the button lock, for one) run on it.
//
// The first copy to wake becomes Instance() and moves its node under the
// engine's persistent root, so it survives scene loads; a later copy
// destroys its own node at once and never becomes the instance.
//
// Once a time fetch has ended without a time, the connectivity is looked at
// again, with a new fetch, when any other request of the game succeeds (at
// most once every
// kRecheckAfterSuccessSeconds; the helper sits in front of the platform's
// HTTP client for this), when the device comes back online (the platform's
// count of returns, read once a second), and before a feature is refused
// (RecheckConnectivity).
//
// Network now: while internetState is yesApi, currentDate (the time the
// last fetch received) plus the device seconds gone by since that fetch
// completed (device now - deltaDistance). Moving the device clock after a
// fetch moves it by the same amount until the next fetch corrects it.
class GameHelper : public Behaviour {
 public:
  static constexpr double kTimeFetchTimeoutSeconds = 5.0;
  static constexpr double kRecheckAfterSuccessSeconds = 10.0;
  // A caller of RecheckConnectivity is answered only within this time (a
  // fetch whose body is no time tells nobody).
  static constexpr double kRecheckAnswerSeconds = 15.0;

  ~GameHelper() override;

  // The live helper, or null when none exists.
  static GameHelper* Instance() { return instance_; }

  bool isStartSessionMainMenu = false;
  bool isGameInit = false;
  bool isNeedsToOpenChooseLanguage = false;
  bool isFingerTutorial = false;
  std::string deviceUdid;
  InternetState internetState = InternetState::noInternet;
  bool isInInternetProcces = false;
  DateTimeOffset currentDate;
  int64_t deltaDistance = 0;
  // Told when a fetch attempt has ended (with a time or after the
  // connectivity check). Owners remove their listener when they go.
  ListenerList takeInternetTime;
  bool pauseFromAds = false;
  Node* loadingHelper = nullptr;
  float bannerHeight = 0;
  bool isFirstSession = false;
  float notificationCoolDown = 900;
  float notificationResendTimeSec = 900;
  bool isNeedToOpenNotification = false;
  bool isAlreadySentFlagEvent = false;
  // Any page that answers a GET; "/..." is on the game's own service.
  std::string probeURL = "/probe";

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Starts a time fetch unless one is under way.
  void GetInternetTime();
  // Runs `then` once the connectivity state is fresh: at once while the
  // network time is known, otherwise after the time fetch this starts (or
  // the one under way) has ended, whatever it found; the caller reads
  // internetState then. Not run when no answer comes within
  // kRecheckAnswerSeconds.
  void RecheckConnectivity(std::function<void()> then);
  // The gate that holds the device's writes until its id is registered
  // (null without an HTTP service).
  DeviceRegistration* registration() const { return registration_.get(); }
  bool HasNetworkTime() const { return internetState == InternetState::yesApi; }
  // The trusted now in Unix seconds; meaningless unless HasNetworkTime().
  int64_t NetworkNowUnixSeconds() const;
  // A new UTC day of the network time: stores it in the player record,
  // resets the day's champion count and drops (or, while the question
  // screen is active, marks) the current database's champion quiz.
  void HandleDayPass();
  // The one-time set-up once the cloud data has loaded for the first time.
  void InitGameHelper();
  // The flag picture's name ("flags/FR", an image sprite) for a two-letter
  // code, or none (a missing flag is reported once per run).
  std::optional<std::string> GetCountryFlag(const std::string& countryCode);
  // The score refresh when the main menu starts: with no name chosen yet
  // only the three period ids are checked, otherwise the three scores are
  // sent; either way one batch, errors ignored, stale period ids renewed
  // (and their stars reset).
  void UpdateLeaderBoard();
  // Drops the current database's champion quiz if it is marked for
  // deletion, unless it still owes its prize (ChampionPrizePending).
  static void CheckDeleteChampion();
  // A finished quiz whose level-completed prize is not handed out yet (a
  // quiz a video paid for has none).
  static bool ChampionPrizePending(const ChampionObject& quiz);

  // Local reminders (NotificationController): the come-back and onboarding
  // schedule of a start (sets isNeedToOpenNotification when a bonus is
  // due), the reminders the 15-minute loop moves forward, and clearing the
  // game's notices already shown. The loop runs once InitGameHelper has.
  void RetentionNotifications();
  void ResendedNotifications();
  static void CancelNotificationsFromBar();

  // A deployment address: "/path" is on the game's own service, anything
  // else is used as it is.
  static std::string ServiceUrl(const std::string& setting);
  // A signed 64-bit decimal with white space around it allowed, so the
  // clock keeps working past the 32-bit end of time in 2038.
  static std::optional<int64_t> ParseUnixSeconds(const std::string& body);

 private:
  Routine HandleInternetTime();
  Routine InternetCheck();
  void ApplyNetworkTime(int64_t unixSeconds);
  void WatchRequests();
  void StopWatchingRequests();
  // Another request got through: the device is online after all.
  void OnRequestSucceeded(const std::string& url);
  void CheckDeviceCameOnline(float dt);

  bool notificationsStarted_ = false;
  bool fetchFoundNoTime_ = false;  // the last time fetch ended without a time
  std::unique_ptr<ConnectivityHttp> watchedHttp_;
  std::unique_ptr<DeviceRegistration> registration_;
  double lastRecheckAfterSuccess_ = -kRecheckAfterSuccessSeconds;
  int onlineReturns_ = 0;
  float onlinePoll_ = 0;

  static inline GameHelper* instance_ = nullptr;
};

}  // namespace marbleth
