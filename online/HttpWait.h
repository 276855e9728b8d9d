#pragma once
#include <memory>
#include <string>

#include "platform/IHttp.h"

namespace marbleth {

// A request whose answer a routine waits for:
//
//   auto pending = HttpWait::Get(url, 5.0);
//   co_await WaitUntil{[pending] { return pending->done; }};
//
// The answer is kept by the shared record, so a routine stopped meanwhile
// leaves nothing dangling. Without an HTTP service the request fails at once.
struct HttpWait {
  bool done = false;
  HttpResponse response;

  static std::shared_ptr<HttpWait> Get(const std::string& url, double timeoutSeconds);
  // The platform's default time-out.
  static std::shared_ptr<HttpWait> Get(const std::string& url);
};

}  // namespace marbleth
