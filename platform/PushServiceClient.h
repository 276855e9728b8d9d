#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/IFileSystem.h"
#include "platform/IHttp.h"
#include "platform/IPushMessaging.h"

namespace marbleth {

// The push-messaging service of the game's own server, over HTTP:
//   POST <base>/push/register  (device id + secret headers) -> {"token": T}
//   GET  <base>/push/pending   (X-Marbleth-Push-Token)      -> {"messages": [...]}
//   POST <base>/push/ack       {"ids": [...]}               -> {"removed": n}
//   GET  <base>/push/stream?token=T  server-sent events, one "push" event a
//        message: {"id": N, "type": "coins"|"hints", "data": "50"}.
//
// Start: the token kept beside the save files (registering for one when
// there is none), the messages that waited (sent while the game was
// closed), then the live stream, opened again with growing pauses when it
// ends. A token the server no longer knows is dropped and a new one made.
//
// Delivery is at least once on the server's side; here each message id is
// handed to the game once. An id is written to the applied file before it
// is acknowledged and leaves it when the server confirms, so a message paid
// just before the app closed is acknowledged, not paid again, at the next
// start. The token is a credential: it is stored only in its own file and
// never logged.
//
// Completions run on the main thread (those of IHttp and the hooks).
class PushServiceClient {
 public:
  static constexpr const char* kTokenFile = "push_token";
  static constexpr const char* kAppliedFile = "push_applied";
  static constexpr const char* kTokenHeader = "X-Marbleth-Push-Token";
  static constexpr const char* kDeviceIdHeader = "X-Marbleth-Device-Id";
  static constexpr const char* kDeviceSecretHeader = "X-Marbleth-Device-Secret";
  static constexpr double kTimeoutSeconds = 10.0;
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kLongestRetrySeconds = 60.0;
  // At most this many ids wait for their acknowledgement in one request.
  static constexpr size_t kMaxAckIds = 1000;

  struct Identity {
    std::string deviceId;
    std::string secret;
  };
  // The live event stream, one at a time. `onEvent` gets the data of each
  // "push" event; `onEnd` runs once when the stream ends, with its HTTP
  // status (0 when the connection failed or dropped).
  struct StreamListener {
    std::function<void()> onOpen;
    std::function<void(const std::string& data)> onEvent;
    std::function<void(int status)> onEnd;
  };
  struct Hooks {
    std::function<Identity()> identity;
    std::function<void(const std::string& url, StreamListener listener)> openStream;
    std::function<void()> closeStream;
    // Runs `action` after `seconds` on the main thread.
    std::function<void(double seconds, std::function<void()> action)> after;
  };

  // `baseUrl` is the service's address without a trailing path; "" makes
  // the paths relative to the page. `files` may be null (nothing is kept).
  PushServiceClient(IHttp& http, IFileSystem* files, std::string baseUrl, Hooks hooks);

  void Start(IPushMessaging::TokenCallback onToken, IPushMessaging::MessageCallback onMessage);
  // The token once there is one ("" if registering failed for good).
  void GetToken(IPushMessaging::TokenCallback onToken);

  const std::string& token() const { return token_; }
  bool streaming() const { return streamOpen_; }
  // Ids handed to the game and not yet confirmed by the server.
  const std::set<int64_t>& unacknowledged() const { return unacked_; }

  // The message ids and data of a body of /push/pending; malformed
  // entries are skipped.
  struct Message {
    int64_t id = 0;
    std::map<std::string, std::string> data;
  };
  static std::vector<Message> ParseMessages(const std::string& pendingBody);
  static bool ParseMessage(const std::string& json, Message& out);
  static bool IsValidToken(const std::string& text);

 private:
  void LoadStored();
  void Register();
  void HaveToken();
  void FetchPending();
  void OpenStream();
  void StreamEnded(int status);
  void TokenRefused();
  void Deliver(const Message& message);
  void Acknowledge();
  void StoreApplied();
  void StoreToken();
  void Retry(double& delay, std::function<void()> action);
  std::string FilePath(const char* name) const;
  std::string Url(const std::string& path) const;
  void AnswerTokenWaiters();

  IHttp& http_;
  IFileSystem* files_;
  std::string baseUrl_;
  Hooks hooks_;
  IPushMessaging::TokenCallback onToken_;
  IPushMessaging::MessageCallback onMessage_;
  std::vector<IPushMessaging::TokenCallback> tokenWaiters_;

  std::string token_;
  bool started_ = false;
  bool registering_ = false;
  bool registerFailed_ = false;
  bool streamOpen_ = false;
  bool acking_ = false;
  int generation_ = 0;         // a new token makes older streams' ends stale
  std::set<int64_t> applied_;  // every id handed over in this run
  std::set<int64_t> unacked_;
  double registerDelay_ = kFirstRetrySeconds;
  double streamDelay_ = kFirstRetrySeconds;
  double ackDelay_ = kFirstRetrySeconds;
};

}  // namespace marbleth
