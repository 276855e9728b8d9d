#pragma once

namespace marbleth {

class Node;

// The look of the "notifications" collect pop-up: the picture
// ("mainImage"), the amount ("AmountText"), the description and the
// collect button ("collectButton" with "notification_collect_popup_button").
class PopUpNotificationView {
 public:
  static constexpr const char* kTemplate = "notifications";

  static void RegisterTemplates();
  static Node* Build(Node* parent);
};

}  // namespace marbleth
