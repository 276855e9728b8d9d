#pragma once
#include "platform/IPushMessaging.h"

namespace marbleth {

// Push messages need a push service the web build does not have yet: no
// token is issued and no message arrives.
class WebPushMessaging : public IPushMessaging {
 public:
  void Initialize(TokenCallback onToken, MessageCallback onMessage) override;
};

}  // namespace marbleth
