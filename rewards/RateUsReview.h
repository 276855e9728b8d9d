#pragma once
#include <functional>

namespace marbleth {

struct ReviewOutcome;

// The review step shared by the rating pop-up and the rating strips: the
// platform's review prompt (in the browser, the game's own dialog), its
// rating and comment sent to the game's service (POST /ratings with the
// device's identity), and the store page when the prompt cannot be shown.
// `onEnd` runs once the prompt has closed (the rating is sent without
// waiting for the answer, and a failed send is only logged).
class RateUsReview {
 public:
  static constexpr const char* kRatingsPath = "/ratings";
  static constexpr double kTimeoutSeconds = 10.0;
  static constexpr std::size_t kMaxCommentBytes = 1000;

  static void Run(std::function<void()> onEnd);
  // Opens the game's store page (FireStoreData::androidDeveloperPage).
  static void OpenStorePage();
  // Sends a rating of 1..5 stars; anything else is not sent.
  static void SendRating(const ReviewOutcome& outcome);
  // True while a review prompt is up.
  static bool busy() { return busy_; }

 private:
  static inline bool busy_ = false;
};

}  // namespace marbleth
