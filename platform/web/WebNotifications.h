#pragma once
#include "platform/INotifications.h"

namespace marbleth {

// Local notifications through the browser's Notification API
// (web/lib/webNotifications.js). A page cannot wake itself, so a notice
// shows only while a page of the game is open, in front or behind; the
// schedule is kept across reloads and a notice that fell due while the game
// was closed is dropped. Shown through the service worker where there is
// one. Clicking one brings the game to the front and records its data text
// for LastOpenedData().
class WebNotifications : public INotifications {
 public:
  void RequestPermission(std::function<void(bool granted)> onDone) override;
  void Schedule(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void CancelData(const std::string& data) override;
  void ClearShown() override;
  std::string LastOpenedData() const override;
};

}  // namespace marbleth
