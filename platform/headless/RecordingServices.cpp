/*
 * Implements the fakes that answer through callbacks, plus a map lookup for text resources. Each
 * answer is copied from the public fields at the time of the call and then posted, so changing a
 * field afterwards affects later requests only. Push messages and opened links go to the callback
 * given to Initialize and are dropped if there is none.
 */
#include "platform/headless/RecordingServices.h"

#include "platform/Engine.h"

namespace marbleth {

void RecordingReview::RequestReview(const ReviewPrompt& prompt,
                                    std::function<void(const ReviewOutcome&)> onDone) {
  ++requests;
  prompts.push_back(prompt);
  ReviewOutcome outcome = answer;
  if (onDone) Engine::Get().Post([onDone = std::move(onDone), outcome] { onDone(outcome); });
}

void FakePushMessaging::Initialize(TokenCallback onToken, MessageCallback onMessage) {
  initialized = true;
  onMessage_ = std::move(onMessage);
  std::string t = token;
  if (onToken) Engine::Get().Post([onToken = std::move(onToken), t] { onToken(t); });
}

void FakePushMessaging::GetToken(TokenCallback onToken) {
  std::string t = token;
  if (onToken) Engine::Get().Post([onToken = std::move(onToken), t] { onToken(t); });
}

void FakePushMessaging::Deliver(const std::map<std::string, std::string>& data) {
  // The callback is copied now, so a later Initialize doesn't redirect this message.
  auto cb = onMessage_;
  if (cb) Engine::Get().Post([cb, data] { cb(data); });
}

void FakeShortLinks::Initialize(OpenedCallback onLinkOpened) {
  initialized = true;
  onOpened_ = std::move(onLinkOpened);
}

void FakeShortLinks::MakeShortLink(const std::string& longUrl, LinkCallback onDone) {
  made.push_back(longUrl);
  bool ok = !fail;
  // The number counts failed requests too: if the first fails and the second succeeds, the second
  // link ends in 2.
  std::string link = ok ? "https://l.example.test/" + std::to_string(made.size()) : "";
  if (onDone) Engine::Get().Post([onDone = std::move(onDone), ok, link] { onDone(ok, link); });
}

void FakeShortLinks::OpenLink(const std::string& url) {
  auto cb = onOpened_;
  if (cb) Engine::Get().Post([cb, url] { cb(url); });
}

bool MapTextResources::Load(const std::string& name, std::string& out) const {
  auto it = resources.find(name);
  // A miss leaves `out` untouched.
  if (it == resources.end()) return false;
  out = it->second;
  return true;
}

}  // namespace marbleth
