#include "platform/web/WebReview.h"

#include <utility>

#include "platform/web/WebCallbacks.h"

namespace marbleth {

void WebReview::RequestReview(std::function<void(bool shown)> onDone) {
  WebCallbacks::Later([onDone = std::move(onDone)] {
    if (onDone) onDone(false);
  });
}

}  // namespace marbleth
