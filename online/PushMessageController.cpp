/*
 * Receives coin and hint grants from push messages and hands out the device token on request.
 * InitializeNotification connects the handlers to the platform's push service and the settings
 * pop-up. Each valid message raises one of two static counters and sets a flag on GameHelper.
 * Malformed messages are dropped before they change anything.
 */
#include "online/PushMessageController.h"

#include <algorithm>
#include <limits>

#include "online/GameHelper.h"
#include "platform/Platform.h"
#include "progression/PopUpSettings.h"

namespace marbleth {

void PushMessageController::InitializeNotification() {
  if (IPushMessaging* push = Platform::Get().push) {
    push->Initialize(&PushMessageController::OnTokenReceived,
                     &PushMessageController::OnMessageReceived);
  }
  // Set even without a push service; GetTokenAsync then returns without calling back.
  PopUpSettings::fetchPushToken = &PushMessageController::GetTokenAsync;
}

void PushMessageController::OnTokenReceived(const std::string&) {
  // The token is a credential of this device: nothing of it is kept here.
}

// The limit of ten digits keeps the running value far inside 64 bits, so only the final range
// check is needed: "2147483647" passes, "2147483648" does not. Leading zeros are accepted, so
// "007" gives 7.
std::optional<int32_t> PushMessageController::ParseAmount(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

void PushMessageController::OnMessageReceived(const std::map<std::string, std::string>& data) {
  auto type = data.find("type");
  if (data.empty() || type == data.end()) return;
  // Stays null for an unknown type, which ends the handling before the amount is even read.
  int32_t* counter = nullptr;
  if (type->second == "coins") counter = &coins;
  if (type->second == "hints") counter = &hints;
  if (!counter) return;
  auto amountText = data.find("data");
  if (amountText == data.end()) return;
  const std::optional<int32_t> amount = ParseAmount(amountText->second);
  if (!amount) return;
  // Many grants before one payout stop at the largest count, never wrap.
  const int64_t sum = static_cast<int64_t>(*counter) + *amount;
  *counter = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  // Set only after a counter was updated, so a rejected message never asks for the collect pop-up.
  if (GameHelper* helper = GameHelper::Instance()) helper->isNeedToOpenNotification = true;
}

void PushMessageController::GetTokenAsync(std::function<void(const std::string& token)> done) {
  GameHelper* helper = GameHelper::Instance();
  // Only a known offline state stops the request; without a GameHelper it goes ahead.
  if (helper && helper->internetState == InternetState::noInternet) return;
  IPushMessaging* push = Platform::Get().push;
  if (!push) return;
  // `done` is moved into the callback because the answer can arrive after this method has
  // returned. An empty token is dropped, so `done` may never be called.
  push->GetToken([done = std::move(done)](const std::string& token) {
    if (!token.empty() && done) done(token);
  });
}

}  // namespace marbleth
