#pragma once
#include <functional>

namespace marbleth {

class IReview {
 public:
  virtual ~IReview() = default;
  // Shows the in-app review prompt; the callback tells whether it was shown.
  virtual void RequestReview(std::function<void(bool shown)> onDone) = 0;
};

}  // namespace marbleth
