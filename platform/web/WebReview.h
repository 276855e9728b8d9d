#pragma once
#include "platform/IReview.h"

namespace marbleth {

// Browsers have no in-app review prompt: the request answers "not shown"
// on the next frame.
class WebReview : public IReview {
 public:
  void RequestReview(std::function<void(bool shown)> onDone) override;
};

}  // namespace marbleth
