#pragma once
#include "platform/INotifications.h"

namespace marbleth {

// Local notifications through the browser's Notification API. A page
// cannot wake itself, so a scheduled notification shows only while the page
// is open (a timer per notification); clicking one focuses the page and
// records its data text for LastOpenedData().
class WebNotifications : public INotifications {
 public:
  void RequestPermission(std::function<void(bool granted)> onDone) override;
  void Schedule(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  std::string LastOpenedData() const override;
};

}  // namespace marbleth
