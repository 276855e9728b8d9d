#pragma once
#include <memory>
#include <string>

#include "platform/IHttp.h"

namespace marbleth {

// A request whose answer a routine waits for:
//
//   auto pending = HttpWait::Get(url, 5.0);
//   co_await WaitUntil{[answer = pending.get()] { return answer->done; }};
//
// The answer is kept by the shared record, so a routine stopped meanwhile
// leaves nothing dangling. The condition holds a plain pointer (the
// routine's own `pending` keeps the record alive): with GCC 12 a shared
// pointer captured in the co_await operand's temporary was released once
// too often (a use-after-free under ASan). Without an HTTP service the request fails at once.
struct HttpWait {
  bool done = false;
  HttpResult response;

  static std::shared_ptr<HttpWait> Get(const std::string& url, double timeoutSeconds);
  // The platform's default time-out.
  static std::shared_ptr<HttpWait> Get(const std::string& url);
};

}  // namespace marbleth
