/*
 * Keeps a push token for this device, uses it to bring waiting messages to the game and confirms
 * them to the server. Start loads or registers a token; HaveToken then sends leftover
 * acknowledgements and fetches the pending messages, and the stream opens after that fetch. Both
 * sources feed Deliver and then Acknowledge. A 401 for the current token leads to TokenRefused,
 * which raises generation_ so that answers to the old token no longer count, and registers anew.
 */
#include "platform/PushServiceClient.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace marbleth {

namespace {

using Json = nlohmann::json;

bool Refused(int status) {
  return status == 401;
}

// A status the same request will never get past.
bool Hopeless(int status) {
  // 408 and 429 may pass later, so they are retried like a 500; a 401 counts as hopeless here.
  return status >= 400 && status < 500 && status != 408 && status != 429;
}

}  // namespace

// Callbacks given to http and the hooks capture this, so the client must outlive whatever is still
// pending there.
PushServiceClient::PushServiceClient(IHttp& http, IFileSystem* files, std::string baseUrl,
                                     Hooks hooks)
    : http_(http), files_(files), baseUrl_(std::move(baseUrl)), hooks_(std::move(hooks)) {}

bool PushServiceClient::IsValidToken(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool PushServiceClient::ParseMessage(const std::string& json, Message& out) {
  const Json message = Json::parse(json, nullptr, false);
  if (!message.is_object()) return false;
  auto id = message.find("id");
  if (id == message.end() || !id->is_number_integer()) return false;
  out.id = id->get<int64_t>();
  out.data.clear();
  for (const char* key : {"type", "data"}) {
    auto value = message.find(key);
    if (value != message.end() && value->is_string()) out.data[key] = value->get<std::string>();
  }
  return true;
}

std::vector<PushServiceClient::Message> PushServiceClient::ParseMessages(
    const std::string& pendingBody) {
  std::vector<Message> found;
  const Json body = Json::parse(pendingBody, nullptr, false);
  if (!body.is_object()) return found;
  auto messages = body.find("messages");
  if (messages == body.end() || !messages->is_array()) return found;
  for (const Json& entry : *messages) {
    Message message;
    if (ParseMessage(entry.dump(), message)) found.push_back(std::move(message));
  }
  return found;
}

// ---------------------------------------------------------------- start

void PushServiceClient::Start(IPushMessaging::TokenCallback onToken,
                              IPushMessaging::MessageCallback onMessage) {
  onToken_ = std::move(onToken);
  onMessage_ = std::move(onMessage);
  // A second Start only replaces the callbacks; the token callback is not run again for a token
  // already held.
  if (started_) return;
  started_ = true;
  LoadStored();
  if (token_.empty()) {
    Register();
  } else {
    HaveToken();
  }
}

void PushServiceClient::GetToken(IPushMessaging::TokenCallback onToken) {
  if (!onToken) return;
  // Before Start, or once registering has failed, no token is on its way, so the caller is
  // answered with "" instead of being left in tokenWaiters_.
  if (!token_.empty() || registerFailed_ || !started_) {
    const std::string token = token_;
    if (hooks_.after) hooks_.after(0, [onToken, token] { onToken(token); });
    return;
  }
  tokenWaiters_.push_back(std::move(onToken));
}

void PushServiceClient::AnswerTokenWaiters() {
  // Emptied first, so a waiter that calls back into GetToken cannot change the list being walked.
  auto waiters = std::move(tokenWaiters_);
  tokenWaiters_.clear();
  for (auto& waiter : waiters) waiter(token_);
}

void PushServiceClient::LoadStored() {
  if (!files_) return;
  std::string stored;
  if (files_->ReadFile(FilePath(kTokenFile), stored)) {
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
    if (IsValidToken(stored)) token_ = stored;
  }
  std::string applied;
  if (files_->ReadFile(FilePath(kAppliedFile), applied)) {
    const Json ids = Json::parse(applied, nullptr, false);
    if (ids.is_array()) {
      for (const Json& id : ids) {
        if (!id.is_number_integer()) continue;
        // Stored ids go into both sets: applied_ keeps a resent message from being handed over
        // again, unacked_ has it acknowledged at this start.
        applied_.insert(id.get<int64_t>());
        unacked_.insert(id.get<int64_t>());
      }
    }
  }
}

void PushServiceClient::Register() {
  if (registering_) return;
  const Identity identity = hooks_.identity ? hooks_.identity() : Identity{};
  if (identity.deviceId.empty() || identity.secret.empty()) {
    // Without an identity the server would refuse every attempt.
    registerFailed_ = true;
    AnswerTokenWaiters();
    return;
  }
  registering_ = true;
  HttpCall request;
  request.method = "POST";
  request.url = Url("/push/register");
  request.headers[kDeviceIdHeader] = identity.deviceId;
  request.headers[kDeviceSecretHeader] = identity.secret;
  request.timeoutSeconds = kTimeoutSeconds;
  http_.Send(request, [this](const HttpResult& response) {
    registering_ = false;
    if (response.Ok()) {
      const Json body = Json::parse(response.body, nullptr, false);
      auto token = body.is_object() ? body.find("token") : body.end();
      if (body.is_object() && token != body.end() && token->is_string() &&
          IsValidToken(token->get<std::string>())) {
        token_ = token->get<std::string>();
        StoreToken();
        HaveToken();
        return;
      }
    }
    // No further attempt follows: the waiters get "" and so does a later GetToken. A 503 falls
    // through to Retry instead.
    if (Hopeless(response.status) || response.Ok()) {
      registerFailed_ = true;  // a refused identity, or an answer we cannot use
      AnswerTokenWaiters();
      return;
    }
    Retry(registerDelay_, [this] { Register(); });
  });
}

void PushServiceClient::HaveToken() {
  registerFailed_ = false;
  if (onToken_) onToken_(token_);
  AnswerTokenWaiters();
  // Ids left from the last run go out before the fetch; should the server still return them,
  // applied_ stops a second hand-over.
  Acknowledge();
  FetchPending();
}

// ---------------------------------------------------------------- messages

void PushServiceClient::FetchPending() {
  HttpCall request;
  request.url = Url("/push/pending");
  request.headers[kTokenHeader] = token_;
  request.timeoutSeconds = kTimeoutSeconds;
  const int generation = generation_;
  http_.Send(request, [this, generation](const HttpResult& response) {
    // The token this request carried has been dropped since; acting on its 401 would throw away
    // the new token too.
    if (generation != generation_) return;
    if (Refused(response.status)) {
      TokenRefused();
      return;
    }
    if (response.Ok()) {
      for (const Message& message : ParseMessages(response.body)) Deliver(message);
      Acknowledge();
    }
    // The stream starts with whatever still waits, so a failed fetch loses
    // nothing once it connects.
    OpenStream();
  });
}

void PushServiceClient::OpenStream() {
  // The token check also stops a retry that fires after TokenRefused has cleared the token; the
  // fetch after the next registration opens the stream.
  if (!hooks_.openStream || streamOpen_ || token_.empty()) return;
  streamOpen_ = true;
  const int generation = generation_;
  StreamListener listener;
  listener.onOpen = [this, generation] {
    if (generation != generation_) return;
    streamDelay_ = kFirstRetrySeconds;
    // Reset only here: when new tokens keep being refused before a stream opens, the pauses
    // between registrations go on growing.
    registerDelay_ = kFirstRetrySeconds;
  };
  listener.onEvent = [this, generation](const std::string& data) {
    if (generation != generation_) return;
    Message message;
    if (!ParseMessage(data, message)) return;
    Deliver(message);
    Acknowledge();
  };
  listener.onEnd = [this, generation](int status) {
    if (generation != generation_) return;
    streamOpen_ = false;
    StreamEnded(status);
  };
  // token_ holds only digits and the letters a to f, as IsValidToken checked it, so it needs no
  // escaping in the query.
  hooks_.openStream(Url("/push/stream?token=" + token_), std::move(listener));
}

void PushServiceClient::StreamEnded(int status) {
  if (Refused(status)) {
    TokenRefused();
    return;
  }
  Retry(streamDelay_, [this] { OpenStream(); });
}

void PushServiceClient::TokenRefused() {
  // The server no longer knows the token (its data was reset): a new one.
  ++generation_;
  // generation_ has already moved on, so an onEnd set off by this close is ignored and starts no
  // second retry.
  if (streamOpen_ && hooks_.closeStream) hooks_.closeStream();
  streamOpen_ = false;
  token_.clear();
  if (files_) {
    files_->DeleteFile(FilePath(kTokenFile));
    files_->Flush();
  }
  Retry(registerDelay_, [this] { Register(); });
}

void PushServiceClient::Deliver(const Message& message) {
  // Done before the duplicate check, so a message the server sends again is acknowledged again.
  unacked_.insert(message.id);
  if (!applied_.insert(message.id).second) {
    StoreApplied();
    return;  // handed over already; only the acknowledgement is missing
  }
  StoreApplied();
  if (onMessage_) onMessage_(message.data);
}

void PushServiceClient::Acknowledge() {
  if (acking_ || unacked_.empty() || token_.empty()) return;
  acking_ = true;
  std::vector<int64_t> ids;
  for (int64_t id : unacked_) {
    // The set is sorted, so the lowest ids go first: 2500 ids leave in requests of 1000, 1000 and
    // 500.
    if (ids.size() == kMaxAckIds) break;
    ids.push_back(id);
  }
  HttpCall request;
  request.method = "POST";
  request.url = Url("/push/ack");
  request.body = Json{{"ids", ids}}.dump();
  request.headers["Content-Type"] = "application/json";
  request.headers[kTokenHeader] = token_;
  request.timeoutSeconds = kTimeoutSeconds;
  const int generation = generation_;
  http_.Send(request, [this, ids, generation](const HttpResult& response) {
    acking_ = false;
    if (generation != generation_) {
      // If no new token has arrived yet, this returns at once and HaveToken sends the ids later.
      Acknowledge();  // again with the new token
      return;
    }
    if (response.Ok()) {
      for (int64_t id : ids) unacked_.erase(id);
      StoreApplied();
      ackDelay_ = kFirstRetrySeconds;
      // Sends what exceeded the limit or came in meanwhile, and stops when unacked_ is empty.
      Acknowledge();
      return;
    }
    if (Refused(response.status)) {
      TokenRefused();
      return;
    }
    Retry(ackDelay_, [this] { Acknowledge(); });
  });
}

// ---------------------------------------------------------------- storage

void PushServiceClient::StoreApplied() {
  if (!files_) return;
  const std::string path = FilePath(kAppliedFile);
  // The file holds only the unconfirmed ids, not all of applied_, and goes away once everything is
  // confirmed.
  if (unacked_.empty()) {
    files_->DeleteFile(path);
  } else {
    files_->CreateDirectory(files_->PersistentDataPath());
    files_->WriteFile(path, Json(std::vector<int64_t>(unacked_.begin(), unacked_.end())).dump());
  }
  files_->Flush();
}

void PushServiceClient::StoreToken() {
  if (!files_) return;
  files_->CreateDirectory(files_->PersistentDataPath());
  files_->WriteFile(FilePath(kTokenFile), token_);
  files_->Flush();
}

// Takes the delay by reference so that registering, streaming and acknowledging each keep their
// own pause: 1, 2, 4, 8, 16, 32, then 60 seconds, as 64 is capped. Without an after hook nothing
// is retried.
void PushServiceClient::Retry(double& delay, std::function<void()> action) {
  if (!hooks_.after) return;
  hooks_.after(delay, std::move(action));
  delay = std::min(delay * 2, kLongestRetrySeconds);
}

std::string PushServiceClient::FilePath(const char* name) const {
  std::string folder = files_ ? files_->PersistentDataPath() : std::string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

std::string PushServiceClient::Url(const std::string& path) const {
  return baseUrl_ + path;
}

}  // namespace marbleth
