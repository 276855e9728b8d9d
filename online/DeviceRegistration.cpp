#include "online/DeviceRegistration.h"

#include <algorithm>
#include <utility>

#include "content/Log.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "online/IdentityHeaders.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

bool NamesTheDevice(const HttpCall& request) {
  return request.headers.count(IdentityHeaders::kDeviceIdHeader) > 0 ||
         request.headers.count(IdentityHeaders::kDeviceSecretHeader) > 0;
}

// The identity routes answer 403 with this text; a leaderboard batch names
// the refusal in the element's error.
bool SaysNotRegistered(const HttpResult& response) {
  if (response.status == 403 && response.body.find("device not registered") != std::string::npos)
    return true;
  return response.body.find("device_not_registered") != std::string::npos;
}

bool CanRegister() {
  return !IdentityHeaders::DeviceId().empty() && !DeviceIdentity::DeviceSecret().empty();
}

double Now() {
  return Engine::Get().time();
}

}  // namespace

std::string DeviceRegistration::FlagPath() {
  IFileSystem* files = Platform::Get().files;
  if (!files) return {};
  std::string folder = files->PersistentDataPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kFileName;
}

bool DeviceRegistration::IsRegistered() {
  if (!flagRead_) {
    flagRead_ = true;
    IFileSystem* files = Platform::Get().files;
    std::string stored;
    if (files && files->ReadFile(FlagPath(), stored)) registeredId_ = stored;
  }
  // A device whose id changed registers the new one.
  return !registeredId_.empty() && registeredId_ == IdentityHeaders::DeviceId();
}

bool DeviceRegistration::Pending() {
  return !IsRegistered() && CanRegister();
}

void DeviceRegistration::Send(const HttpCall& request, Callback onDone) {
  if (!NamesTheDevice(request) || !Pending()) {
    SendNow(request, std::move(onDone));
    return;
  }
  waiting_.push_back({request, std::move(onDone), Now() + request.timeoutSeconds});
  Begin();
}

void DeviceRegistration::SendNow(const HttpCall& request, Callback onDone) {
  if (!NamesTheDevice(request)) {
    inner_.Send(request, std::move(onDone));
    return;
  }
  inner_.Send(request, [onDone = std::move(onDone)](const HttpResult& response) {
    // The gate may be gone by the answer; the helper's is the live one.
    if (SaysNotRegistered(response)) {
      if (DeviceRegistration* gate =
              GameHelper::Instance() ? GameHelper::Instance()->registration() : nullptr) {
        gate->Forget();
        gate->Begin();
      }
    }
    if (onDone) onDone(response);
  });
}

void DeviceRegistration::Begin() {
  if (attempting_ || !Pending()) return;
  Attempt();
}

void DeviceRegistration::Tick() {
  ExpireWaiting();
  if (nextAttempt_ >= 0 && Now() >= nextAttempt_) {
    nextAttempt_ = -1;
    Begin();
  }
}

void DeviceRegistration::Attempt() {
  attempting_ = true;
  nextAttempt_ = -1;
  HttpCall request;
  request.method = "POST";
  request.url = GameHelper::ServiceUrl(kPath);
  IdentityHeaders::Add(request);
  request.timeoutSeconds = kTimeoutSeconds;
  inner_.Send(request, [this, life = std::weak_ptr<int>(life_),
                        id = IdentityHeaders::DeviceId()](const HttpResult& response) {
    if (!life.expired()) OnAnswer(response, id);
  });
}

void DeviceRegistration::OnAnswer(const HttpResult& response, const std::string& id) {
  attempting_ = false;
  if (response.status != 200 && response.status != 201) {
    Log::Error("device registration failed (status " + std::to_string(response.status) + ")");
    ScheduleRetry();
    // 403: the id is bound to another secret already, so keeping it back
    // protects nothing; the writes go and hear the service's own refusal.
    if (response.status == 403) ReleaseWaiting();
    return;
  }
  registeredId_ = id;
  flagRead_ = true;
  retryDelay_ = kFirstRetrySeconds;
  if (IFileSystem* files = Platform::Get().files) {
    files->CreateDirectory(files->PersistentDataPath());
    if (files->WriteFile(FlagPath(), registeredId_)) files->Flush();
  }
  // The id may have changed while the answer was on its way.
  if (Pending()) {
    Attempt();
    return;
  }
  ReleaseWaiting();
}

void DeviceRegistration::ScheduleRetry() {
  nextAttempt_ = Now() + retryDelay_;
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
}

void DeviceRegistration::ReleaseWaiting() {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (Waiter& waiter : waiting) SendNow(waiter.request, std::move(waiter.onDone));
}

void DeviceRegistration::ExpireWaiting() {
  const double now = Now();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (now < it->deadline) {
      ++it;
      continue;
    }
    Callback onDone = std::move(it->onDone);
    it = waiting_.erase(it);
    HttpResult response;
    response.timedOut = true;
    response.error = "timed out waiting for the device's registration";
    // Never inside the caller's own frame step of Send: posted like an answer.
    Engine::Get().Post([onDone = std::move(onDone), response] {
      if (onDone) onDone(response);
    });
  }
}

void DeviceRegistration::Forget() {
  registeredId_.clear();
  flagRead_ = true;
  if (IFileSystem* files = Platform::Get().files) files->DeleteFile(FlagPath());
}

}  // namespace marbleth
