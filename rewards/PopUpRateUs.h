#pragma once
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// The "rate_us" pop-up: five stars and a submit button. Submitting records
// the rating (isRateUs, the "rate_us" event); a rating of at least
// minimumRateUsStars goes on to the review prompt (RateUsReview) with the
// loader up, and the pop-up closes when it ends. The exit and no-thanks
// buttons appear after secToExitApear seconds; the dimmed background does
// not close it, the back key does (until a rating is submitted: then the
// review's end closes it).
class PopUpRateUs : public PopUp {
 public:
  Node* loader = nullptr;
  Node* starAnimator = nullptr;  // the row of stars
  Node* exitButton = nullptr;
  Node* notThanksButton = nullptr;
  Node* submitButton = nullptr;
  Node* rate_us_title = nullptr;
  Node* rate_us_description1 = nullptr;
  Node* rate_us_description2 = nullptr;
  Node* rate_us_button_no = nullptr;
  Node* rate_us_button_yes = nullptr;  // the submit label
  int starAmount = 0;
  float secToExitApear = 0;

  void Start() override;
  void StarClick(int n);
  void SubmitClick();
  bool ClosesOnBack() const override { return !submitted_; }

  bool mirrored() const { return mirrored_; }

 private:
  bool mirrored_ = false;
  bool submitted_ = false;
};

}  // namespace marbleth
