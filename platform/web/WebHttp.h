#pragma once
#include <map>

#include "platform/IHttp.h"

namespace marbleth {

// HTTP through the page's fetch(), cancelled after the request's time-out
// (the time-out covers the whole answer, body included). Answers are queued
// for the start of the next frame, so a callback never runs inside Send.
class WebHttp : public IHttp {
 public:
  void Send(const HttpCall& request, Callback onDone) override;

  // Called by the page when a request of this client has ended.
  static void Finished(int id, HttpResult response);

 private:
  static std::map<int, Callback>& Pending();
};

}  // namespace marbleth
