#include "platform/web/WebAds.h"

#include <utility>

#include "platform/web/WebCallbacks.h"

namespace marbleth {

void WebAds::Initialize(std::function<void()> onReady) {
  WebCallbacks::Later([onReady = std::move(onReady)] {
    if (onReady) onReady();
  });
}

void WebAds::Load(AdKind, AdCallbacks callbacks) {
  WebCallbacks::Later([onFailed = std::move(callbacks.onFailed)] {
    if (onFailed) onFailed(kNoVideo);
  });
}

}  // namespace marbleth
