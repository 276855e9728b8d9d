#include "server/backup/BackupRoutes.h"

#include <memory>
#include <string>

#include "server/DeviceCheck.h"
#include "server/JsonBody.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/backup/BackupBody.h"
#include "server/backup/RedisBackupStore.h"
#include "server/backup/RestoreCookie.h"
#include "server/backup/SqliteBackupStore.h"
#include "server/backup/TransferCode.h"
#include "server/invites/Invitations.h"
#include "server/links/ClientRateLimiter.h"

namespace marbleth {

namespace {
constexpr int kTriesPerMinute = 10;
constexpr std::int64_t kCodeLifetimeSeconds = 24 * 60 * 60;
constexpr std::size_t kMaxSmallBody = 1024;
constexpr int kCodeDraws = 8;

// One instance serves all the routes, held by shared_ptr in their handlers. The limiter has to
// live here to remember clients between requests. The context is only pointed to and must outlive
// the routes.
struct Backups {
  Backups(std::unique_ptr<BackupStore> s, const ServerContext& context)
      : store(std::move(s)), limiter(kTriesPerMinute, std::chrono::minutes(1)), ctx(&context) {}
  std::unique_ptr<BackupStore> store;
  ClientRateLimiter limiter;
  const ServerContext* ctx;
};

// Redis is used when the storage offers a client, SQLite otherwise. The choice is made once, at
// registration, so backups and codes stay in one place.
std::unique_ptr<BackupStore> OpenStore(const ServerContext& context) {
  if (RedisClient* redis = context.storage->Redis()) {
    return std::make_unique<RedisBackupStore>(*redis);
  }
  return std::make_unique<SqliteBackupStore>(*context.database);
}

// The browser's cookie keeps naming this device's backup: its token is
// renewed when it already does, else a new token replaces the device's
// earlier one.
void RenewRestoreCookie(Backups& backups, const HttpRequest& req, HttpResponse& res,
                        const std::string& device, std::int64_t now) {
  std::optional<std::string> token = RestoreCookie::TokenOf(req);
  if (!token || backups.store->RestoreTokenDevice(RestoreCookie::Hash(*token), now) != device) {
    token = RestoreCookie::MakeToken();
  }
  backups.store->PutRestoreToken(RestoreCookie::Hash(*token), device,
                                 now + RestoreCookie::kLifetimeSeconds);
  res.SetHeader("Set-Cookie", RestoreCookie::SetValue(*token));
}

void Store(Backups& backups, const HttpRequest& req, HttpResponse& res) {
  auto device = DeviceCheck::Authenticate(backups.ctx->storage->Devices(), req, res);
  if (!device) return;
  std::string error;
  std::optional<std::string> body = BackupBody::Validate(req.body, error);
  if (!body) {
    SetJsonReply(res, 400, {{"error", error}});
    return;
  }
  const std::int64_t now = backups.ctx->unixNow();
  backups.store->PutBackup(*device, *body, now);
  Invitations::CountPlayed(*backups.ctx->storage, *device);
  RenewRestoreCookie(backups, req, res, *device, now);
  SetNoStore(res);
  SetJsonReply(res, 200, {{"stored", true}, {"updated", now}});
}

void MakeCode(Backups& backups, const HttpRequest& req, HttpResponse& res) {
  auto device = DeviceCheck::Authenticate(backups.ctx->storage->Devices(), req, res);
  if (!device) return;
  // Checked before a code is drawn, so a device without a backup gets no code.
  if (!backups.store->Backup(*device)) {
    SetJsonReply(res, 404, {{"error", "no backup for this device yet"}});
    return;
  }
  // A code made at 1766570000 expires at 1766656400, 24 hours later.
  const std::int64_t expires = backups.ctx->unixNow() + kCodeLifetimeSeconds;
  // A clash with a live code is one chance in billions; draw again then.
  for (int draw = 0; draw < kCodeDraws; ++draw) {
    std::string code = TransferCode::Make();
    // The store is given only the hash; the code itself appears in the reply alone. A false result
    // means the hash was not accepted, and the next of at most eight draws follows before giving
    // up with 503.
    if (!backups.store->PutCode(TransferCode::Hash(code), *device, expires)) continue;
    SetNoStore(res);
    SetJsonReply(res, 200, {{"code", code}, {"expires", expires}});
    return;
  }
  SetJsonReply(res, 503, {{"error", "could not make a code; try again"}});
}

void Redeem(Backups& backups, const HttpRequest& req, HttpResponse& res) {
  if (!backups.limiter.Allow(ClientRateLimiter::ClientOf(req))) {
    res.SetHeader("Retry-After", "60");
    SetJsonReply(res, 429, {{"error", "too many tries from this address; wait a minute"}});
    return;
  }
  auto body = JsonBody::ParseObject(req, res, {"code"});
  if (!body) return;
  const nlohmann::json typed = body->value("code", nlohmann::json());
  std::optional<std::string> code =
      typed.is_string() ? TransferCode::Normalize(typed.get<std::string>()) : std::nullopt;
  if (!code) {
    SetJsonReply(res, 400, {{"error", "a code is 8 letters and digits"}});
    return;
  }
  BackupStore::Redemption taken =
      backups.store->TakeCode(TransferCode::Hash(*code), backups.ctx->unixNow());
  switch (taken.outcome) {
    case BackupStore::Outcome::Unknown:
      SetJsonReply(res, 404, {{"error", "no such code"}});
      return;
    case BackupStore::Outcome::Expired:
      SetJsonReply(res, 410, {{"error", "this code has expired"}});
      return;
    case BackupStore::Outcome::Used:
      SetJsonReply(res, 410, {{"error", "this code has already been used"}});
      return;
    case BackupStore::Outcome::Taken:
      break;
  }
  std::optional<std::string> backup = backups.store->Backup(taken.deviceId);
  if (!backup) {
    SetJsonReply(res, 404, {{"error", "the backup of this code is gone"}});
    return;
  }
  SetNoStore(res);
  res.status = 200;
  res.SetContent(*backup, "application/json");
}
// A browser that lost its storage but kept its cookie: the backup its
// token names, once; the answer carries the token that replaces it. Every
// first start asks, so "nothing to restore" is an ordinary empty answer
// (204), not an error a working page would log.
void Restore(Backups& backups, const HttpRequest& req, HttpResponse& res) {
  SetNoStore(res);
  std::optional<std::string> token = RestoreCookie::TokenOf(req);
  if (!token) {
    res.status = 204;
    return;
  }
  const std::int64_t now = backups.ctx->unixNow();
  std::optional<std::string> device =
      backups.store->TakeRestoreToken(RestoreCookie::Hash(*token), now);
  std::optional<std::string> backup;
  if (device) backup = backups.store->Backup(*device);
  if (!backup) {
    res.SetHeader("Set-Cookie", RestoreCookie::ClearValue());
    res.status = 204;
    return;
  }
  const std::string next = RestoreCookie::MakeToken();
  backups.store->PutRestoreToken(RestoreCookie::Hash(next), *device,
                                 now + RestoreCookie::kLifetimeSeconds);
  res.SetHeader("Set-Cookie", RestoreCookie::SetValue(next));
  res.status = 200;
  res.SetContent(*backup, "application/json");
}
}  // namespace

void BackupRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.database == nullptr || context.storage == nullptr) return;
  auto backups = std::make_shared<Backups>(OpenStore(context), context);
  auto store = [backups](const HttpRequest& req, HttpResponse& res) { Store(*backups, req, res); };
  routes.Add("PUT", "/backup", store, {BackupBody::kMaxBytes});
  routes.Add("POST", "/backup", store, {BackupBody::kMaxBytes});
  routes.Add("POST", "/backup/code",
             [backups](const HttpRequest& req, HttpResponse& res) { MakeCode(*backups, req, res); },
             {kMaxSmallBody});
  routes.Add("POST", "/backup/redeem",
             [backups](const HttpRequest& req, HttpResponse& res) { Redeem(*backups, req, res); },
             {kMaxSmallBody});
  routes.Add("POST", "/backup/restore",
             [backups](const HttpRequest& req, HttpResponse& res) { Restore(*backups, req, res); },
             {kMaxSmallBody});
}

}  // namespace marbleth
