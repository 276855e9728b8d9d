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
// responder the network is down. The device's registration at the
// helper's start is accepted and kept out of `sent`, so that it holds only
// the leaderboard's own requests.
class LeaderboardTestHttp : public IHttp {
 public:
  std::function<HttpResult(const HttpCall&)> responder;
  std::vector<HttpCall> sent;

  void Send(const HttpCall& request, Callback onDone) override {
    HttpResult response;
    if (IsRegistration(request.url)) {
      response.status = 201;
    } else {
      sent.push_back(request);
      if (responder) response = responder(request);
    }
    Engine::Get().Post([onDone = std::move(onDone), response] { onDone(response); });
  }

  static bool IsRegistration(const std::string& url) {
    const std::string tail = "/devices/register";
    return url.size() >= tail.size() &&
           url.compare(url.size() - tail.size(), tail.size(), tail) == 0;
  }

  static HttpResult Reply(const std::string& body, int status = 200) {
    HttpResult response;
    response.status = status;
    response.body = body;
    return response;
  }
};

}  // namespace marbleth
