#include "platform/headless/ScriptedHttp.h"

#include "platform/Engine.h"

namespace marbleth {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const ScriptedHttp::Rule* ScriptedHttp::Match(const std::string& url) const {
  for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
    // A URL shorter than the prefix doesn't match, and an empty prefix matches every URL.
    if (url.compare(0, it->urlPrefix.size(), it->urlPrefix) == 0) return &*it;
  }
  return nullptr;
}

void ScriptedHttp::Send(const HttpCall& request, Callback onDone) {
  requests_.push_back(request);
  const Rule* rule = Match(request.url);
  if (rule && rule->hold) {
    held_.push_back(std::move(onDone));
    return;
  }
  HttpResult response;
  if (rule) {
    response = rule->response;
  } else if (EndsWith(request.url, kRegisterPath)) {
    response.status = 201;
    response.body = "{}";
  } else {
    response.error = "no route to host";
  }
  Engine::Get().Post([onDone = std::move(onDone), response] { onDone(response); });
}

void ScriptedHttp::Answer(const std::string& urlPrefix, int status, const std::string& body) {
  Rule r;
  r.urlPrefix = urlPrefix;
  r.response.status = status;
  r.response.body = body;
  rules_.push_back(r);
}

void ScriptedHttp::Fail(const std::string& urlPrefix, bool timedOut) {
  Rule r;
  r.urlPrefix = urlPrefix;
  r.response.status = 0;
  r.response.timedOut = timedOut;
  r.response.error = timedOut ? "timed out" : "connection refused";
  rules_.push_back(r);
}

void ScriptedHttp::Hold(const std::string& urlPrefix) {
  Rule r;
  r.urlPrefix = urlPrefix;
  r.hold = true;
  rules_.push_back(r);
}

// The Hold rule stays in force: requests sent after this are held again until a newer rule
// overrides it or the rules are cleared.
void ScriptedHttp::ReleaseHeld(int status, const std::string& body) {
  HttpResult response;
  response.status = status;
  response.body = body;
  auto held = std::move(held_);
  held_.clear();
  for (auto& cb : held) {
    Engine::Get().Post([cb = std::move(cb), response] { cb(response); });
  }
}

size_t ScriptedHttp::CountRequests(const std::string& urlPrefix) const {
  size_t n = 0;
  for (auto& r : requests_) {
    if (r.url.compare(0, urlPrefix.size(), urlPrefix) == 0) ++n;
  }
  return n;
}

}  // namespace marbleth
