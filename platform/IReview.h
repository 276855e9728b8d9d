#pragma once
#include <functional>
#include <string>

namespace marbleth {

// The texts of the review dialog, in the player's interface language.
struct ReviewPrompt {
  std::string title;
  std::string commentHint;  // placeholder of the optional comment
  std::string sendLabel;
  std::string laterLabel;
  bool rightToLeft = false;
};

// How the review prompt ended. `shown` is false when the platform could not
// show it at all (the caller then falls back to the store page); a shown
// prompt closed without a rating has stars 0.
struct ReviewOutcome {
  bool shown = false;
  int stars = 0;        // 1 to 5 when the player rated
  std::string comment;  // may be empty
};

class IReview {
 public:
  virtual ~IReview() = default;
  // Shows the in-app review prompt; the callback runs once, on the main
  // thread, on a later frame.
  virtual void RequestReview(const ReviewPrompt& prompt,
                             std::function<void(const ReviewOutcome&)> onDone) = 0;
};

}  // namespace marbleth
