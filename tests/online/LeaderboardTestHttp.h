#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/IHttp.h"

namespace marbleth {

// HTTP for the leaderboard client's tests: every request is recorded and
// answered by `responder` (which sees the request, so a reply can echo its
// ids), at the start of the next frame as the platform would. Without a
// responder the network is down.
class LeaderboardTestHttp : public IHttp {
 public:
  std::function<HttpResult(const HttpCall&)> responder;
  std::vector<HttpCall> sent;

  void Send(const HttpCall& request, Callback onDone) override {
    sent.push_back(request);
    HttpResult response;
    if (responder) response = responder(request);
    Engine::Get().Post([onDone = std::move(onDone), response] { onDone(response); });
  }

  static HttpResult Reply(const std::string& body, int status = 200) {
    HttpResult response;
    response.status = status;
    response.body = body;
    return response;
  }
};

}  // namespace marbleth
