#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/IHttp.h"

namespace marbleth {

// The device's registration of its identity (id and secret) with the game's
// own service, and the gate that keeps the id off that service until then.
// Device ids are public (invitation links, leaderboard rows), so the
// service binds an id only through POST /devices/register; every write that
// names the device is refused for an id that never registered.
//
// GameHelper puts the gate in front of the platform's client at start-up.
// A request carrying the device id header is sent at once once the device
// is registered; before that it waits (up to its own time-out, then it fails
// as a timed-out request would, so callers retry as they do after any
// failure). Registration is tried at start and again with a growing pause
// until the service accepts it (200 or 201); a refusal (403: the id is bound
// to another secret) lets the waiting requests go to hear the service's own
// answer. The registered id is kept in
// its own small file beside the secret, so a later start sends nothing.
// An answer saying the device is not registered (a wiped service, or a
// damaged flag) forgets the flag and registers again.
//
// Without a secret or an id there is nothing to register: requests pass as
// before and the service refuses what needs both.
class DeviceRegistration : public IHttp {
 public:
  static constexpr const char* kFileName = "device_registered";
  static constexpr const char* kPath = "/devices/register";
  static constexpr double kTimeoutSeconds = 10.0;
  static constexpr double kFirstRetrySeconds = 2.0;
  static constexpr double kLongestRetrySeconds = 120.0;

  explicit DeviceRegistration(IHttp& inner) : inner_(inner) {}

  void Send(const HttpCall& request, Callback onDone) override;
  IHttp& inner() const { return inner_; }

  // Registers now unless the device is registered or an attempt is out.
  void Begin();
  // Retries when due and fails waiting requests whose time is up; called
  // every frame.
  void Tick();
  bool IsRegistered();
  // True while a registration is still owed (there is an id and a secret,
  // and the service has not accepted them yet).
  bool Pending();
  std::size_t Waiting() const { return waiting_.size(); }

  // The flag file's path in the persistent folder ("" without a file system).
  static std::string FlagPath();

 private:
  struct Waiter {
    HttpCall request;
    Callback onDone;
    double deadline = 0;
  };

  void Attempt();
  void OnAnswer(const HttpResult& response, const std::string& id);
  void SendNow(const HttpCall& request, Callback onDone);
  void ReleaseWaiting();
  void ExpireWaiting();
  void Forget();
  void ScheduleRetry();

  IHttp& inner_;
  // Answers that come after the gate has gone find this expired.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  std::deque<Waiter> waiting_;
  // The id the flag file was found or written for ("" for none yet).
  std::string registeredId_;
  bool flagRead_ = false;
  bool attempting_ = false;
  double nextAttempt_ = -1;  // < 0: none planned
  double retryDelay_ = kFirstRetrySeconds;
};

}  // namespace marbleth
