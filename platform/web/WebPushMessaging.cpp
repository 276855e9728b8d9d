#include "platform/web/WebPushMessaging.h"

namespace marbleth {

void WebPushMessaging::Initialize(TokenCallback, MessageCallback) {}

}  // namespace marbleth
