/*
 * Answers POST /ratings: it authenticates the device, checks the body and stores the rating under
 * the authenticated id, never one from the body. A step that fails ends the request before
 * store.Put.
 */
#include "server/ratings/RatingRoutes.h"

#include <memory>

#include "server/DeviceCheck.h"
#include "server/JsonBody.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/ratings/RatingStore.h"

namespace marbleth {

namespace {
constexpr std::size_t kMaxBody = 8 * 1024;

void Rate(RatingStore& store, const ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
  auto device = DeviceCheck::Authenticate(ctx.storage->Devices(), req, res);
  if (!device) return;
  auto body = JsonBody::ParseObject(req, res, {"stars", "comment"});
  if (!body) return;
  // A missing member becomes null and is refused below, as are 4.5 and "4". The range is checked
  // on 64 bits, so the later cast to int cannot change the number.
  const nlohmann::json stars = body->value("stars", nlohmann::json());
  if (!stars.is_number_integer() || stars.get<std::int64_t>() < 1 ||
      stars.get<std::int64_t>() > 5) {
    SetJsonReply(res, 400, {{"error", "stars must be a whole number from 1 to 5"}});
    return;
  }
  // Leaving the comment out means an empty one, but an explicit null is not a string and gets 400.
  const nlohmann::json comment = body->value("comment", nlohmann::json(""));
  if (!comment.is_string() || comment.get<std::string>().size() > RatingStore::kMaxCommentBytes) {
    SetJsonReply(res, 400, {{"error", "comment must be a text of at most 1000 bytes"}});
    return;
  }
  int n = static_cast<int>(stars.get<std::int64_t>());
  store.Put({*device, n, comment.get<std::string>(), ctx.unixNow()});
  SetJsonReply(res, 200, {{"stars", n}});
}
}  // namespace

void RatingRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.database == nullptr || context.storage == nullptr) return;
  auto store = std::make_shared<RatingStore>(*context.database);
  // The handler keeps this pointer, so the context must outlive the routes.
  const ServerContext* ctx = &context;
  routes.Add(
      "POST", "/ratings",
      [store, ctx](const HttpRequest& req, HttpResponse& res) { Rate(*store, *ctx, req, res); },
      {kMaxBody});
}

}  // namespace marbleth
