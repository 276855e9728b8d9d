#include "server/push/PushRoutes.h"

#include <memory>
#include <string>

#include "server/AdminToken.h"
#include "server/DeviceCheck.h"
#include "server/JsonBody.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/push/PushHub.h"
#include "server/push/PushStore.h"

namespace marbleth {

namespace {
using Json = nlohmann::json;
constexpr std::size_t kMaxBody = 16 * 1024;
constexpr std::size_t kMaxAckIds = 1000;
constexpr std::size_t kMaxTokenLength = 128;

struct Push {
  explicit Push(const ServerContext& context)
      : ctx(&context),
        store(*context.database),
        hub(store, std::chrono::milliseconds(500), context.settings.streamsPerDevice) {}
  const ServerContext* ctx;
  PushStore store;
  PushHub hub;
};

// Writes the 401 reply itself, so callers just return on an empty result. Empty and overlong
// tokens are turned down without a database lookup.
std::optional<std::string> DeviceOfToken(Push& push, const std::string& token, HttpResponse& res) {
  std::optional<std::string> device;
  if (!token.empty() && token.size() <= kMaxTokenLength) device = push.store.DeviceFor(token);
  if (!device) SetJsonReply(res, 401, {{"error", "unknown push token"}});
  return device;
}

void RegisterDevice(Push& push, const HttpRequest& req, HttpResponse& res) {
  auto device = DeviceCheck::Authenticate(push.ctx->storage->Devices(), req, res);
  if (!device) return;
  SetNoStore(res);
  SetJsonReply(res, 200, {{"token", push.store.Register(*device, push.ctx->unixNow())}});
}

void Pending(Push& push, const HttpRequest& req, HttpResponse& res) {
  auto device = DeviceOfToken(push, req.Header(PushRoutes::kTokenHeader), res);
  if (!device) return;
  nlohmann::ordered_json messages = nlohmann::ordered_json::array();
  for (const PushMessage& m : push.store.Pending(*device)) {
    // Going through MessageJson gives polling clients the same fields in the same order as the
    // stream. The text is parsed back so that it is embedded as an object, not as a quoted string.
    messages.push_back(nlohmann::ordered_json::parse(PushHub::MessageJson(m)));
  }
  SetNoStore(res);
  SetJsonReply(res, 200, {{"messages", messages}});
}

void Acknowledge(Push& push, const HttpRequest& req, HttpResponse& res) {
  auto device = DeviceOfToken(push, req.Header(PushRoutes::kTokenHeader), res);
  if (!device) return;
  auto body = JsonBody::ParseObject(req, res, {"ids"});
  if (!body) return;
  auto ids = body->find("ids");
  if (ids == body->end() || !ids->is_array() || ids->size() > kMaxAckIds) {
    SetJsonReply(res, 400, {{"error", "ids must be a list of at most 1000 message ids"}});
    return;
  }
  // All ids are checked before the store is called, so one bad entry means nothing is removed.
  std::vector<std::int64_t> list;
  for (const Json& id : *ids) {
    if (!id.is_number_integer()) {
      SetJsonReply(res, 400, {{"error", "ids must be whole numbers"}});
      return;
    }
    list.push_back(id.get<std::int64_t>());
  }
  SetJsonReply(res, 200, {{"removed", push.store.Acknowledge(*device, list)}});
}

void Send(Push& push, const HttpRequest& req, HttpResponse& res) {
  if (!AdminToken::Allows(push.ctx->settings, req)) {
    SetJsonReply(res, 401, {{"error", "admin token required"}});
    return;
  }
  auto body = JsonBody::ParseObject(req, res, {"to", "all", "type", "amount"});
  if (!body) return;
  // A missing type reads as null and becomes an empty string, which leaves the refusal to
  // IsValidType.
  std::string type =
      body->value("type", Json()).is_string() ? (*body)["type"].get<std::string>() : std::string();
  if (!PushStore::IsValidType(type)) {
    SetJsonReply(res, 400, {{"error", "type must be \"coins\" or \"hints\""}});
    return;
  }
  const Json amount = body->value("amount", Json());
  // The type test has to come first, because get would throw on text. 50.0 is a float and is
  // refused; an integer beyond the signed 64-bit range converts to a negative number and fails the
  // lower bound.
  if (!amount.is_number_integer() || amount.get<std::int64_t>() < 1 ||
      amount.get<std::int64_t>() > PushStore::kMaxAmount) {
    SetJsonReply(res, 400, {{"error", "amount must be a whole number from 1 to 1000000"}});
    return;
  }
  // Accepts the JSON value true alone; 1 and "true" do not count.
  const bool all = body->value("all", Json()) == true;
  const Json to = body->value("to", Json());
  // Equal values mean both or neither were given: "all": true with a text "to" is true == true,
  // and an empty object is false == false. A "to" that is not text counts as absent.
  if (all == to.is_string()) {
    SetJsonReply(res, 400, {{"error", "give either \"to\" (a push token) or \"all\": true"}});
    return;
  }
  std::int64_t queued = 0;
  std::int64_t now = push.ctx->unixNow();
  if (all) {
    queued = push.store.SendToAll(type, amount.get<std::int64_t>(), now);
  } else if (push.store.SendTo(to.get<std::string>(), type, amount.get<std::int64_t>(), now)) {
    queued = 1;
  } else {
    SetJsonReply(res, 404, {{"error", "unknown push token"}});
    return;
  }
  // Comes after the message is stored, so the woken thread can find it; without the call, delivery
  // could wait for the 500 ms poll.
  push.hub.Wake();
  SetJsonReply(res, 200, {{"queued", queued}});
}

void OpenStream(Push& push, const HttpRequest& req, HttpResponse& res,
                const std::shared_ptr<EventStream>& stream) {
  // EventSource cannot send headers: the token comes in the query, which
  // the request log never prints.
  auto device = DeviceOfToken(push, req.Query("token").value_or(""), res);
  if (!device) return;
  res.SetHeader("Cache-Control", "no-store");
  push.hub.Attach(*device, stream);
}
}  // namespace

void PushRoutes::Register(Routes& routes, const ServerContext& context) {
  // Push dereferences the database on construction and RegisterDevice uses the storage, so without
  // both no push route is added.
  if (context.database == nullptr || context.storage == nullptr) return;
  auto push = std::make_shared<Push>(context);
  routes.Add("POST", "/push/register",
             [push](const HttpRequest& req, HttpResponse& res) { RegisterDevice(*push, req, res); },
             {kMaxBody});
  routes.Add("GET", "/push/pending",
             [push](const HttpRequest& req, HttpResponse& res) { Pending(*push, req, res); });
  routes.Add("POST", "/push/ack",
             [push](const HttpRequest& req, HttpResponse& res) { Acknowledge(*push, req, res); },
             {kMaxBody});
  routes.Add("POST", "/push/send",
             [push](const HttpRequest& req, HttpResponse& res) { Send(*push, req, res); },
             {kMaxBody});
  routes.AddEventStream("/push/stream", [push](const HttpRequest& req, HttpResponse& res,
                                               const std::shared_ptr<EventStream>& stream) {
    OpenStream(*push, req, res, stream);
  });
}

}  // namespace marbleth
