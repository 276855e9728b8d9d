#pragma once
#include <string>

namespace marbleth {

class Node;

// The look of the rating prompts: the "rate_us" pop-up and the rating
// strips.
//
// Names in "PopUpRateUs": "rate_us_description1", "rate_us_description2",
// the row "rateUsStars" with "rateUsStar1".."rateUsStar5" (each with its
// "...Fill" first), "submitButton" with "rate_us_button_yes",
// "notThanksButton" with "rate_us_button_no", "exitButton", "loader".
// A strip "<name>": "<name>Text" (the title), "<name>Stars" with
// "<name>Star1".., "<name>Close".
class RateUsView {
 public:
  static constexpr const char* kTemplate = "rate_us";

  static void RegisterTemplates();
  static Node* BuildPopUp(Node* parent);
  // Puts the title, the stars and the close button on an existing strip
  // node (a rounded bar about 1000 x 200) and adds its FlowingRateUs.
  static void FillStrip(Node* strip, bool isGameplay);
  // A strip of its own under `parent`.
  static Node* BuildStrip(Node* parent, const std::string& name, bool isGameplay);
  // A row of five stars "<prefix>Star1".."<prefix>Star5" in "<prefix>Stars".
  static Node* BuildStars(Node* parent, const std::string& prefix, float starSize);
};

}  // namespace marbleth
