#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/IPushMessaging.h"
#include "platform/PushServiceClient.h"

namespace marbleth {

// Push messages from the game's own server (PushServiceClient) with the
// page's live stream (web/lib/webPush.js, a fetch that reads the server-sent
// events). Registers with the device's identity on the first start; the
// token stays in the persistent folder beside the save files.
class WebPushMessaging : public IPushMessaging {
 public:
  // Where the device's secret comes from (the game keeps it); set before
  // Initialize.
  void SetSecretSource(std::function<std::string()> secret) { secret_ = std::move(secret); }

  void Initialize(TokenCallback onToken, MessageCallback onMessage) override;
  void GetToken(TokenCallback onToken) override;

  // From the page: one stream's news (see webPush.js).
  static void StreamNews(int streamId, int kind, int status, std::string data);

 private:
  void EnsureClient();
  std::function<std::string()> secret_;
  std::unique_ptr<PushServiceClient> client_;
};

}  // namespace marbleth
