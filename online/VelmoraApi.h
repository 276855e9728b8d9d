#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace marbleth {

// The client of the game's leaderboard service. Calls queue a request;
// everything queued goes out as one JSON batch (POST to `url`, the
// service's root path "/"), at most one batch a second. Each element of the
// JSON reply goes to the callback of the request whose id it carries.
//
// Callbacks run on the main thread. On success a callback gets the reply
// element (a JSON object) and error = false; on failure the JSON string
// "error", or the element when it carries `errorId`, and error = true.
// Every caller checks `error` first. A transport failure or a reply that
// cannot be read (not an array, an unknown id) tells every callback of the
// batch about an error, also those already told; a request the reply does
// not answer is never answered. Nothing is retried here.
//
// Every scalar the client writes is JSON text, numbers included, and
// members keep the order of the protocol. Each POST carries the device
// secret (header X-Marbleth-Device-Secret) that binds the player id to
// this device on the service.
//
// One per run: Get() creates it on first use on a node "VelmoraApi" under
// the persistent root.
class VelmoraApi : public Behaviour {
 public:
  using Callback = std::function<void(const nlohmann::json& node, bool error)>;

  // The implicit move runs nlohmann's invariant check, which clang-tidy
  // counts as a possible throw.
  struct Request {  // NOLINT(bugprone-exception-escape)
    nlohmann::ordered_json data;
    Callback on_finish;
    int32_t id = 0;
  };

  static constexpr double kTimeoutSeconds = 10.0;
  static constexpr float kBatchIntervalSeconds = 1.f;
  static constexpr const char* kDeviceSecretHeader = "X-Marbleth-Device-Secret";
  // The app's package identifier (a deployment setting).
  static constexpr const char* kPackageId = "com.marbleth.game";
  // The metadata keeps every member while its values total at most 94
  // characters (their length plus 160 must not pass 254).
  static constexpr std::size_t kMetadataOverhead = 160;
  static constexpr std::size_t kMetadataLimit = 254;

  static inline VelmoraApi* instance = nullptr;
  std::vector<Request> requests;
  float delay = 0;
  int32_t requestid = 0;
  std::string url;

  ~VelmoraApi() override;
  // The live client, made on first use.
  static VelmoraApi& Get();

  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;

  // "updateLeaderboardQuiz": the stars to record for the board `type`
  // (a LeaderBoardTypeEnum value) in the period the client holds.
  void UpdateLeaderboardSystem(int type, const std::string& leaderboardId, int stars,
                               Callback onFinish);
  // "getLeaderboardQuiz": the world board.
  void GetGlobalLeaderboard(int type, Callback onFinish);
  // "getLocalLeaderboardQuiz": the board of the player's country.
  void GetLocalLeaderboard(int type, Callback onFinish);
  // "getLeaderboardIdService": the current period id, no score sent.
  void GetCurrentLeaderboardId(int type, const std::string& leaderboardId, Callback onFinish);

  // What the requests carry.
  static std::string GetPlayerId();
  static std::string GetCountryCode();
  static std::string GetPackageName();
  static std::string GetVersion();
  // The envelope without its `requests` member.
  static nlohmann::ordered_json GetCommonData();
  // The metadata object of a score update (only user_name and is_vip when
  // the full one would be too long).
  static nlohmann::ordered_json GetMetadata();

 private:
  void CommonRequest(nlohmann::ordered_json data, Callback onFinish);
  // Sends one batch; the batch lives in the HTTP completion, not here.
  void UploadC(std::vector<Request> batch);
};

}  // namespace marbleth
