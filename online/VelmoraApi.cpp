/*
 * Collects requests to the game's server and sends them together as one JSON POST. The public
 * methods each build a request and hand it to CommonRequest, which numbers and queues it. Update
 * sends the queue when the interval has passed, and UploadC wraps it in an envelope and keeps a
 * table from id to callback. RouteReply uses that table to give each element of the answer to its
 * caller. Callbacks receive a JSON value and an error flag.
 */
#include "online/VelmoraApi.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/GameData.h"
#include "content/SaveJson.h"
#include "core/DataBase.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "online/LeaderBoardStars.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
// Id (decimal text) to callback, in the order the requests were made.
using CallbackTable = std::vector<std::pair<std::string, VelmoraApi::Callback>>;

// Numbers travel as text in the requests, the ids included.
std::string Decimal(long long value) {
  return std::to_string(value);
}

// Gives each caller in the batch the JSON string "error" with the error flag set, in the order of
// the requests. Requests made without a callback are skipped.
void TellEveryoneError(const CallbackTable& table) {
  const Json error = "error";
  for (const auto& [id, callback] : table) {
    if (callback) callback(error, true);
  }
}

// An element's id as decimal text, or nothing when it has no usable id.
bool ElementId(const Json& element, std::string& out) {
  if (!element.is_object()) return false;
  auto id = element.find("id");
  if (id == element.end()) return false;
  if (id->is_string()) {
    out = id->get<std::string>();
    return true;
  }
  if (id->is_number_integer()) {
    // Gives the same text as Decimal, so a reply may carry the id as 12 or as "12" and still
    // match. A number with a fraction part is not accepted.
    out = id->dump();
    return true;
  }
  return false;
}

// Steps 6 and 7 of a reply: every element to its callback, or, when the
// reply cannot be read, an error to every callback of the batch.
void RouteReply(const std::string& body, const CallbackTable& table) {
  // Unreadable text does not throw here; it gives a discarded value, which is not an array and
  // takes the error path.
  Json reply = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!reply.is_array()) {
    TellEveryoneError(table);
    return;
  }
  for (const Json& element : reply) {
    std::string id;
    // Starts as "not found", so an element without a usable id and one with an unknown id end in
    // the same branch below.
    auto match = table.end();
    if (ElementId(element, id)) {
      match = std::find_if(table.begin(), table.end(),
                           [&id](const auto& entry) { return entry.first == id; });
    }
    if (match == table.end()) {
      TellEveryoneError(table);
      return;
    }
    // The presence of "errorId" alone marks an error, whatever its value; the element is passed on
    // either way so the caller can read it.
    if (match->second) match->second(element, element.contains("errorId"));
  }
}

}  // namespace

VelmoraApi::~VelmoraApi() {
  // Clears the pointer only if it refers to this object, so destroying a duplicate does not
  // disconnect the one in use.
  if (instance == this) instance = nullptr;
}

// Creates the service at the first call, under the persistent root. The final return relies on
// Awake having set `instance` while the behaviour was being added.
VelmoraApi& VelmoraApi::Get() {
  if (!instance) {
    Engine& engine = Engine::Get();
    Node* node = engine.persistentRoot()->CreateChild("VelmoraApi");
    node->AddBehaviour<VelmoraApi>();
  }
  return *instance;
}

void VelmoraApi::Awake() {
  // An object that does not get the instance stops here and leaves `url` unset.
  if (!ClaimInstance(instance)) return;
  url = Utilities::SitePageUrl("/");
}

void VelmoraApi::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- requests

void VelmoraApi::UpdateLeaderboardSystem(int type, const std::string& leaderboardId, int stars,
                                         Callback onFinish) {
  const GameData& data = GameData::Instance();
  // The ordered JSON type keeps the members in the order they are written here.
  OrderedJson request;
  request["requestType"] = "updateLeaderboardQuiz";
  request["type"] = Decimal(type);
  request["userId"] = GetPlayerId();
  request["amount"] = Decimal(stars);
  request["seconderyAmount"] = Decimal(data.coins);
  request["country"] = GetCountryCode();
  // Sent as JSON text inside a string, not as a nested object. The replace handler is needed
  // because dump would otherwise throw on a name with broken UTF-8.
  request["metadata"] = GetMetadata().dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  request["leaderboardId"] = leaderboardId;
  CommonRequest(std::move(request), std::move(onFinish));
}

// Like the local variant below, but without a country.
void VelmoraApi::GetGlobalLeaderboard(int type, Callback onFinish) {
  OrderedJson request;
  request["requestType"] = "getLeaderboardQuiz";
  request["type"] = Decimal(type);
  request["userId"] = GetPlayerId();
  CommonRequest(std::move(request), std::move(onFinish));
}

void VelmoraApi::GetLocalLeaderboard(int type, Callback onFinish) {
  OrderedJson request;
  request["requestType"] = "getLocalLeaderboardQuiz";
  request["type"] = Decimal(type);
  request["userId"] = GetPlayerId();
  request["country"] = GetCountryCode();
  CommonRequest(std::move(request), std::move(onFinish));
}

void VelmoraApi::GetCurrentLeaderboardId(int type, const std::string& leaderboardId,
                                         Callback onFinish) {
  // Carries no userId of its own; the player is named only in the envelope of the batch.
  OrderedJson request;
  request["requestType"] = "getLeaderboardIdService";
  request["type"] = Decimal(type);
  request["leaderboardId"] = leaderboardId;
  CommonRequest(std::move(request), std::move(onFinish));
}

// Only queues the request; Update sends it later. The id is added here, so the callers need not
// care about it, and it keeps counting across batches. Request 7 carries "7", and the reply
// element with that id finds its callback.
void VelmoraApi::CommonRequest(OrderedJson data, Callback onFinish) {
  Request request;
  request.id = requestid++;
  data["id"] = Decimal(request.id);
  request.data = std::move(data);
  request.on_finish = std::move(onFinish);
  requests.push_back(std::move(request));
}

// ---------------------------------------------------------------- what they carry

std::string VelmoraApi::GetPlayerId() {
  GameHelper* helper = GameHelper::Instance();
  // Empty while there is no GameHelper; the request is still made.
  return helper ? helper->deviceUdid : std::string();
}

std::string VelmoraApi::GetCountryCode() {
  return GameData::Instance().countryCode;
}

std::string VelmoraApi::GetPackageName() {
  return std::string("ANDROID_") + kPackageId;
}

std::string VelmoraApi::GetVersion() {
  IDevice* device = Platform::Get().device;
  return device ? device->AppVersion() : std::string();
}

// The part shared by a whole batch. It is read when the batch is sent, while the fields inside
// each request date from when that request was queued.
OrderedJson VelmoraApi::GetCommonData() {
  OrderedJson envelope;
  envelope["packageName"] = GetPackageName();
  envelope["version"] = GetVersion();
  envelope["playerId"] = GetPlayerId();
  envelope["userType"] = "regular";
  envelope["countryCode"] = GetCountryCode();
  return envelope;
}

OrderedJson VelmoraApi::GetMetadata() {
  const GameData& data = GameData::Instance();
  // May be null, in which case the current database is reported in "db" instead.
  const LevelsDataBase* best = LeaderBoardStars::GetDataBaseWithMostStars();
  // The order matters: when the text would be too long, only the first two members are sent.
  const std::vector<std::pair<const char*, std::string>> members = {
      {"user_name", data.userName},
      {"is_vip", "True"},
      {"open", Decimal(data.firstOpenInUnixTime)},
      {"version", data.gameVersion},
      {"ltv", SaveJson::FormatFloat(data.totalLTV)},
      {"ad", SaveJson::FormatFloat(data.totalAdRevenue)},
      {"purchas", SaveJson::FormatFloat(data.totalPurchases)},
      {"db", DataBaseName(best ? best->dataBase : data.currentDataBase)},
      {"lang", Languagecontroller::GetCurrentLangString()},
      {"inter", Decimal(data.interstitialCounter)},
      {"reward", Decimal(data.rewardedCounter)},
      {"coins", Decimal(data.totalCoinsSpend)},
      {"invites", Decimal(data.invitedFriends)},
  };
  // Only the values are counted, in bytes; kMetadataOverhead is added for everything else in the
  // text. The sum may equal kMetadataLimit but not exceed it.
  std::size_t length = 0;
  for (const auto& member : members) length += member.second.size();
  const bool full = length + kMetadataOverhead <= kMetadataLimit;
  OrderedJson metadata = OrderedJson::object();
  for (const auto& [name, value] : members) {
    metadata[name] = value;
    // Tested after the insertion, so the loop stops once the second member is in.
    if (!full && metadata.size() == 2) break;  // user_name and is_vip only
  }
  return metadata;
}

// ---------------------------------------------------------------- batches

void VelmoraApi::Update(float dt) {
  // Keeps falling below zero while nothing is queued, so a request after a quiet time goes out at
  // the next Update. Those that follow wait for the interval and share one batch.
  delay -= dt;
  if (delay > 0 || requests.empty()) return;
  delay = kBatchIntervalSeconds;
  std::vector<Request> batch = std::move(requests);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. This happens
  // before the upload, so requests added from then on belong to the next batch.
  requests.clear();
  UploadC(std::move(batch));
}

void VelmoraApi::UploadC(std::vector<Request> batch) {
  // Shared because the answer arrives after this method has returned. The handlers hold only this
  // table and not `this`, so they do not depend on the service still existing.
  auto table = std::make_shared<CallbackTable>();
  OrderedJson envelope = GetCommonData();
  envelope["requests"] = OrderedJson::array();
  for (Request& request : batch) {
    // Callback and data are moved out of the same request in one pass, which keeps the table in
    // the order of the "requests" array.
    table->emplace_back(Decimal(request.id), std::move(request.on_finish));
    envelope["requests"].push_back(std::move(request.data));
  }

  IHttp* http = Platform::Get().http;
  if (!http) {
    // No network service at all is a transport failure, not a lost batch.
    Engine::Get().Post([table] { TellEveryoneError(*table); });
    return;
  }
  HttpCall post;
  post.method = "POST";
  post.url = url;
  // A name with broken UTF-8 (only an edited save holds one) is sent with
  // replacement characters rather than losing the batch.
  post.body = envelope.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  post.headers["Content-Type"] = "application/json";
  const std::string secret = DeviceIdentity::DeviceSecret();
  // With an empty secret the header is left out altogether, not sent without a value.
  if (!secret.empty()) post.headers[kDeviceSecretHeader] = secret;
  post.timeoutSeconds = kTimeoutSeconds;
  http->Send(post, [table](const HttpResult& response) {
    // Status 0 means that no HTTP answer came. Any other status goes to RouteReply, where a body
    // that is not a JSON array is reported as an error to the whole batch.
    if (response.status == 0) {
      TellEveryoneError(*table);
      return;
    }
    RouteReply(response.body, *table);
  });
}

}  // namespace marbleth
