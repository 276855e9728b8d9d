// The invitation operations of FireStoreInit, over the service's
// /invites routes.
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "content/FireStoreInit.h"
#include "content/GameData.h"
#include "content/Log.h"
#include "content/SaveManager.h"
#include "online/GameHelper.h"
#include "online/IdentityHeaders.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

using Answer = std::function<void(const HttpResult&)>;

// Sends one request to the service and hands its result to onDone. With no HTTP service installed,
// onDone runs before Send returns, with an error result, so a caller can't count on the answer
// coming later.
void Send(const std::string& method, const std::string& path, const std::string& body,
          Answer onDone) {
  IHttp* http = Platform::Get().http;
  if (!http) {
    HttpResult none;
    none.error = "no HTTP service";
    if (onDone) onDone(none);
    return;
  }
  HttpCall request;
  request.method = method;
  request.url = GameHelper::ServiceUrl(path);
  request.body = body;
  // The reads pass an empty body and so carry no content type.
  if (!body.empty()) request.headers["Content-Type"] = "application/json";
  request.timeoutSeconds = FireStoreInit::kInviteTimeoutSeconds;
  // Added after the method, URL and body are set, so the identity step gets the filled request.
  IdentityHeaders::Add(request);
  http->Send(request, std::move(onDone));
}

// The own document's invitees: a list for 200 and for 404 (no document
// yet), none for any other answer.
std::optional<std::vector<FireStoreInit::InviteFriend>> OwnInvitees(const HttpResult& response) {
  // An empty list, not nullopt: callers treat "nobody invited yet" as a successful read.
  if (response.status == 404) return std::vector<FireStoreInit::InviteFriend>{};
  if (!response.Ok()) return std::nullopt;
  // Parsing with exceptions off turns bad text into a discarded value, which fails the object
  // check below instead of throwing inside the HTTP callback.
  const nlohmann::json document = nlohmann::json::parse(response.body, nullptr, false);
  if (!document.is_object()) return std::nullopt;
  return FireStoreInit::ParseInvitees(document);
}

// Text for the log lines: status 0 reads "no answer", 500 reads "status 500".
std::string Status(const HttpResult& response) {
  return response.status == 0 ? "no answer" : "status " + std::to_string(response.status);
}

bool Contains(const std::vector<std::string>& list, const std::string& udid) {
  return std::find(list.begin(), list.end(), udid) != list.end();
}

// Invitees this device has paid for count as rewarded whatever the service
// still says; those the service shows rewarded need no mark any more.
void ApplyPaidRecord(std::vector<FireStoreInit::InviteFriend>& list) {
  std::vector<std::string>& paid = GameData::Instance().invitePaidUdids;
  for (FireStoreInit::InviteFriend& invitee : list) {
    if (invitee.is_rewarded) {
      paid.erase(std::remove(paid.begin(), paid.end(), invitee.udid), paid.end());
    } else if (Contains(paid, invitee.udid)) {
      invitee.is_rewarded = true;
    }
  }
}

// Answers a call will never get by being sent again unchanged.
bool Refused(const HttpResult& response) {
  return response.status >= 400 && response.status < 500 && response.status != 408 &&
         response.status != 429;
}

Routine AfterSeconds(double seconds, std::function<void()> action) {
  co_await WaitForSeconds{seconds};
  action();
}

void SaveRecord() {
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
}

}  // namespace

// Keeps the document's order and never throws on odd entries:
// [{"udid":"a","is_rewarded":1},{"udid":7},{"udid":"b","is_rewarded":true}] gives a as unpaid,
// since 1 is no boolean, drops the second and gives b as paid.
std::vector<FireStoreInit::InviteFriend> FireStoreInit::ParseInvitees(
    const nlohmann::json& document) {
  std::vector<InviteFriend> list;
  if (!document.is_object()) return list;
  auto invitees = document.find("invitees");
  if (invitees == document.end() || !invitees->is_array()) return list;
  for (const nlohmann::json& entry : *invitees) {
    if (!entry.is_object()) continue;
    auto udid = entry.find("udid");
    if (udid == entry.end() || !udid->is_string()) continue;
    auto rewarded = entry.find("is_rewarded");
    list.push_back({udid->get<std::string>(),
                    rewarded != entry.end() && rewarded->is_boolean() && rewarded->get<bool>()});
  }
  return list;
}

void FireStoreInit::DidAddYourselfToInviteUsers(const std::string& udidInviter) {
  const std::string body = nlohmann::json{{"inviter", udidInviter}}.dump();
  Send("POST", kInvitesJoinPath, body, [](const HttpResult& response) {
    // 409: this device already has an invitation document and can never be
    // credited to anyone.
    if (response.Ok() || response.status == 409) return;
    Log::Error("invitation: joining failed (" + Status(response) + ")");
  });
}

void FireStoreInit::CheckIfNeedsToTakePrize() {
  Send("GET", kInvitesMePath, "", [](const HttpResult& response) {
    const auto list = OwnInvitees(response);
    if (!list) {
      Log::Error("invitation: the prize check failed (" + Status(response) + ")");
      return;
    }
    inviteFriendsListDic = *list;
    ApplyPaidRecord(inviteFriendsListDic);
    IsHavePrizeFromInviteFriends = false;
    for (const InviteFriend& invitee : inviteFriendsListDic) {
      if (!invitee.is_rewarded) IsHavePrizeFromInviteFriends = true;
    }
  });
  SendRewardedInvitees();
}

void FireStoreInit::ReadInviteFriendsData() {
  Send("GET", kInvitesMePath, "", [](const HttpResult& response) {
    const auto list = OwnInvitees(response);
    if (!list) {
      Log::Error("invitation: reading the invitees failed (" + Status(response) + ")");
      return;
    }
    inviteFriendsListDic = *list;
    ApplyPaidRecord(inviteFriendsListDic);
    inviteFriendEvent.Invoke();
  });
}

void FireStoreInit::SetInviteFriendsTookPrice() {
  // Only the ids paid for now: someone who joined since the read stays
  // unpaid on the service and is counted next time.
  std::vector<std::string>& paid = GameData::Instance().invitePaidUdids;
  for (InviteFriend& invitee : inviteFriendsListDic) {
    if (!invitee.is_rewarded && !Contains(paid, invitee.udid)) paid.push_back(invitee.udid);
    invitee.is_rewarded = true;
  }
}

void FireStoreInit::SendRewardedInvitees() {
  const std::vector<std::string>& paid = GameData::Instance().invitePaidUdids;
  if (rewardedBusy_ || paid.empty()) return;
  rewardedBusy_ = true;
  const std::vector<std::string> sent(
      paid.begin(),
      paid.begin() + static_cast<std::ptrdiff_t>(std::min(paid.size(), kMaxUdidsPerMark)));
  const std::string body = nlohmann::json{{"udids", sent}}.dump();
  Send("POST", kInvitesRewardedPath, body, [sent](const HttpResult& response) {
    if (response.Ok()) {
      std::vector<std::string>& record = GameData::Instance().invitePaidUdids;
      for (const std::string& udid : sent) {
        record.erase(std::remove(record.begin(), record.end(), udid), record.end());
      }
      SaveRecord();
      rewardedBusy_ = false;
      rewardedRetry_ = kRewardedRetrySeconds;
      SendRewardedInvitees();  // ids recorded meanwhile, or past one call's limit
      return;
    }
    Log::Error("invitation: marking rewarded failed (" + Status(response) + ")");
    if (Refused(response)) {
      rewardedBusy_ = false;  // kept in the record: the next start sends them again
      return;
    }
    const double wait = rewardedRetry_;
    rewardedRetry_ = std::min(rewardedRetry_ * 2, kRewardedRetryMaxSeconds);
    Engine::Get().StartRoutine(nullptr, AfterSeconds(wait, [] {
                                 rewardedBusy_ = false;
                                 SendRewardedInvitees();
                               }));
  });
}

}  // namespace marbleth
