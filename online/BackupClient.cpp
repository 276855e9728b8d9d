#include "online/BackupClient.h"

#include <cstring>

#include "common/JsonScanner.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/IDevice.h"
#include "platform/IHttp.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

// The helper's id wins when it is set, otherwise the platform device is asked. With neither, the
// id is empty and HasIdentity reports false.
std::string DeviceId() {
  if (const GameHelper* helper = GameHelper::Instance(); helper && !helper->deviceUdid.empty()) {
    return helper->deviceUdid;
  }
  const IDevice* device = Platform::Get().device;
  return device ? device->DeviceId() : std::string();
}

HttpCall MakeRequest(const std::string& path, std::string body, bool withIdentity) {
  HttpCall request;
  request.method = "POST";
  request.url = GameHelper::ServiceUrl(path);
  request.body = std::move(body);
  request.headers["Content-Type"] = "application/json";
  if (withIdentity) {
    request.headers["X-Marbleth-Device-Id"] = DeviceId();
    request.headers["X-Marbleth-Device-Secret"] = DeviceIdentity::DeviceSecret();
  }
  request.timeoutSeconds = BackupClient::kTimeoutSeconds;
  return request;
}

void Send(const HttpCall& request, IHttp::Callback done) {
  IHttp* http = Platform::Get().http;
  if (!http) {
    // Posted rather than called directly, so the caller has finished its own step before the
    // failure reaches it.
    Engine::Get().Post([done = std::move(done)] { done(HttpResult{}); });
    return;
  }
  http->Send(request, std::move(done));
}

BackupClient::Failure FailureOf(const HttpResult& response) {
  using Failure = BackupClient::Failure;
  if (response.status == 0) return Failure::NoConnection;
  if (response.status == 404) return Failure::WrongCode;
  if (response.status == 429) return Failure::TooManyTries;
  // One status covers two cases, told apart by the text: a body containing "used" means the code
  // was already redeemed, any other body that it expired.
  if (response.status == 410) {
    return response.body.find("used") != std::string::npos ? Failure::UsedCode
                                                           : Failure::ExpiredCode;
  }
  return Failure::Other;
}

// A reply that carries a backup as its body.
IHttp::Callback BackupReply(
    std::function<void(const nlohmann::ordered_json&, BackupClient::Failure)> done) {
  return [done = std::move(done)](const HttpResult& response) {
    if (!response.Ok()) {
      done(nlohmann::ordered_json(), FailureOf(response));
      return;
    }
    try {
      nlohmann::ordered_json backup = JsonScanner::Parse(response.body);
      if (!backup.is_object()) throw std::invalid_argument("not an object");
      done(backup, BackupClient::Failure::None);
    } catch (const std::exception&) {
      done(nlohmann::ordered_json(), BackupClient::Failure::Other);
    }
  };
}

}  // namespace

std::optional<std::string> BackupClient::BodyOf(const SaveManager::SavedRecords& records) {
  // Pointers into `records` avoid copying the texts before they are joined. Other record ids are
  // ignored, and if an id occurs twice the later one counts.
  const std::string* game = nullptr;
  const std::string* settings = nullptr;
  for (const auto& [id, text] : records) {
    if (id == "game_data") game = &text;
    if (id == "firestore_data") settings = &text;
  }
  if (!game || !settings) return std::nullopt;
  // The records are JSON objects already: joined as text, not parsed again.
  std::string body;
  // The fixed text around the two records takes 32 bytes, so 40 spare bytes let the body be built
  // without growing again.
  body.reserve(game->size() + settings->size() + 40);
  body += "{\"game_data\":";
  body += *game;
  body += ",\"firestore_data\":";
  body += *settings;
  body += "}";
  return body;
}

bool BackupClient::HasIdentity() {
  return !DeviceId().empty() && !DeviceIdentity::DeviceSecret().empty();
}

void BackupClient::Upload(const std::string& body, std::function<void(bool ok)> done) {
  Send(MakeRequest("/backup", body, true),
       [done = std::move(done)](const HttpResult& response) { done(response.Ok()); });
}

void BackupClient::RequestCode(std::function<void(const std::string&, Failure)> done) {
  Send(MakeRequest("/backup/code", "", true), [done = std::move(done)](const HttpResult& response) {
    if (!response.Ok()) {
      done("", response.status == 0 ? Failure::NoConnection : Failure::Other);
      return;
    }
    // With exceptions turned off, unreadable JSON gives a discarded value; that is not an object,
    // so it ends as Failure::Other below.
    nlohmann::json reply = nlohmann::json::parse(response.body, nullptr, false);
    const bool readable = reply.is_object() && reply.contains("code") && reply["code"].is_string();
    std::string code = readable ? CleanCode(reply["code"].get<std::string>()) : "";
    // CleanCode drops foreign characters and cuts the rest, so a reply of "ABCD-2345" passes as
    // "ABCD2345" while a shorter code is refused.
    if (code.size() != kCodeLength) {
      done("", Failure::Other);
      return;
    }
    done(code, Failure::None);
  });
}

void BackupClient::Redeem(const std::string& code,
                          std::function<void(const nlohmann::ordered_json&, Failure)> done) {
  const std::string body = nlohmann::json{{"code", code}}.dump();
  Send(MakeRequest("/backup/redeem", body, false), BackupReply(std::move(done)));
}

void BackupClient::RestoreFromCookie(
    std::function<void(const nlohmann::ordered_json&, Failure)> done) {
  // The browser adds the cookie to a request to the page's own origin.
  HttpCall request = MakeRequest("/backup/restore", "", false);
  request.timeoutSeconds = kRestoreTimeoutSeconds;
  Send(request, BackupReply(std::move(done)));
}

std::string BackupClient::CleanCode(const std::string& typed) {
  std::string code;
  for (char c : typed) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // strchr also finds the terminating zero of the alphabet, so a zero character has to be
    // dropped before the lookup. Typing "ab0c-2345xy" gives "ABC2345X": the 0 and the dash fall
    // out and the y is past the eighth place.
    if (c == '\0' || std::strchr(kCodeAlphabet, c) == nullptr) continue;
    if (code.size() < kCodeLength) code.push_back(c);
  }
  return code;
}

}  // namespace marbleth
