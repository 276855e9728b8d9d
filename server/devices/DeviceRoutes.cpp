#include "server/devices/DeviceRoutes.h"

#include "server/DeviceCheck.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/invites/Invitations.h"

namespace marbleth {

namespace {

void RegisterDevice(Storage& storage, const HttpRequest& req, HttpResponse& res) {
  auto identity = DeviceCheck::ReadHeaders(req, res);
  if (!identity) return;
  const auto& [id, secret] = *identity;
  SetNoStore(res);
  switch (storage.Devices().Register(id, secret)) {
    case DeviceIdentityStore::Check::Bound:
      Invitations::OpenOwn(storage, id);
      SetJsonReply(res, 201, {{"registered", true}});
      return;
    case DeviceIdentityStore::Check::Matched:
      // A retry whose first answer was lost may have stopped short of the
      // document.
      Invitations::OpenOwn(storage, id);
      SetJsonReply(res, 200, {{"registered", true}});
      return;
    case DeviceIdentityStore::Check::Mismatch:
    case DeviceIdentityStore::Check::Unregistered:
      SetJsonReply(res, 403, {{"error", "device secret does not match"}});
      return;
  }
}

}  // namespace

void DeviceRoutes::Register(Routes& routes, const ServerContext& context) {
  if (context.storage == nullptr) return;
  Storage* storage = context.storage;
  routes.Add("POST", kRegisterPath, [storage](const HttpRequest& req, HttpResponse& res) {
    RegisterDevice(*storage, req, res);
  });
}

}  // namespace marbleth
