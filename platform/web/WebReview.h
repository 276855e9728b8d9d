#pragma once
#include "platform/IReview.h"

namespace marbleth {

// The browser has no store review prompt, so the page shows the game's own
// dialog (web/lib/webReview.js): five stars, an optional comment, send and
// later. The outcome comes back on a later frame; sending the rating on is
// the caller's business.
class WebReview : public IReview {
 public:
  void RequestReview(const ReviewPrompt& prompt,
                     std::function<void(const ReviewOutcome&)> onDone) override;
};

}  // namespace marbleth
