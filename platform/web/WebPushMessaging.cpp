#include "platform/web/WebPushMessaging.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

// What the page reports about a stream (the `kind` of mb_push_stream).
constexpr int kStreamOpen = 1;
constexpr int kStreamEvent = 2;
constexpr int kStreamEnd = 3;

// Raised on both open and close, so reports carrying an older number no longer match.
int g_streamId = 0;
PushServiceClient::StreamListener g_listener;

// Takes back ownership of the action that After put on the heap; the holder is deleted once its
// content has moved into Post.
void RunLater(void* arg) {
  std::unique_ptr<std::function<void()>> action(static_cast<std::function<void()>*>(arg));
  Engine::Get().Post(std::move(*action));
}

void After(double seconds, std::function<void()> action) {
  // The browser timer takes a plain function and a void pointer, so the action travels on the heap
  // until RunLater frees it. A delay of 0.5 becomes 500 ms.
  auto* held = new std::function<void()>(std::move(action));
  emscripten_async_call(&RunLater, held, static_cast<int>(seconds * 1000.0));
}

void OpenStream(const std::string& url, PushServiceClient::StreamListener listener) {
  // Set before the page is asked to open, so the first report already has its listener.
  g_listener = std::move(listener);
  mb_js_push_open(++g_streamId, url.c_str());
}

void CloseStream() {
  ++g_streamId;  // news of the old stream is dropped from here on
  g_listener = {};
  mb_js_push_close();
}

}  // namespace

void WebPushMessaging::EnsureClient() {
  if (client_) return;
  PlatformServices& services = Platform::Get();
  PushServiceClient::Hooks hooks;
  hooks.identity = [secret = secret_] {
    PushServiceClient::Identity identity;
    if (IDevice* device = Platform::Get().device) identity.deviceId = device->DeviceId();
    if (secret) identity.secret = secret();
    return identity;
  };
  hooks.openStream = &OpenStream;
  hooks.closeStream = &CloseStream;
  hooks.after = &After;
  const std::string base = services.device ? services.device->ServiceBaseUrl() : std::string();
  client_ =
      std::make_unique<PushServiceClient>(*services.http, services.files, base, std::move(hooks));
}

void WebPushMessaging::Initialize(TokenCallback onToken, MessageCallback onMessage) {
  if (!Platform::Get().http) return;
  EnsureClient();
  client_->Start(std::move(onToken), std::move(onMessage));
}

void WebPushMessaging::GetToken(TokenCallback onToken) {
  // Without a client (Initialize not called, or no http) the answer is an empty token, posted
  // rather than called from here.
  if (!client_) {
    if (onToken) Engine::Get().Post([onToken = std::move(onToken)] { onToken(""); });
    return;
  }
  client_->GetToken(std::move(onToken));
}

void WebPushMessaging::StreamNews(int streamId, int kind, int status, std::string data) {
  Engine::Get().Post([streamId, kind, status, data = std::move(data)] {
    // Compared when the posted action runs, so a stream closed after the report was queued is
    // still ignored.
    if (streamId != g_streamId) return;
    switch (kind) {
      case kStreamOpen:
        if (g_listener.onOpen) g_listener.onOpen();
        break;
      case kStreamEvent:
        if (g_listener.onEvent) g_listener.onEvent(data);
        break;
      case kStreamEnd: {
        // Moved out and the listener cleared before the call, because onEnd may open a new stream
        // whose listener must not be wiped.
        auto onEnd = std::move(g_listener.onEnd);
        g_listener = {};
        if (onEnd) onEnd(status);
        break;
      }
      default:
        break;
    }
  });
}

}  // namespace marbleth

extern "C" EMSCRIPTEN_KEEPALIVE void mb_push_stream(int streamId, int kind, int status,
                                                    const char* data, int length) {
  marbleth::WebPushMessaging::StreamNews(
      streamId, kind, status, data ? std::string(data, static_cast<size_t>(length)) : "");
}
