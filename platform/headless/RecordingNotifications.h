#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/INotifications.h"

namespace marbleth {

// Keeps scheduled notifications by id and records every call.
class RecordingNotifications : public INotifications {
 public:
  void RequestPermission(std::function<void(bool)> onDone) override;
  void Schedule(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void CancelData(const std::string& data) override;
  void ClearShown() override { ++clearShownCalls_; }
  std::string LastOpenedData() const override { return openedData_; }

  void SetPermission(bool granted) { granted_ = granted; }
  void SetOpenedData(std::string data) { openedData_ = std::move(data); }
  const std::map<int, LocalNotification>& scheduled() const { return scheduled_; }
  // The pending notifications whose data text is `data`, by id.
  std::vector<LocalNotification> ScheduledWithData(const std::string& data) const;
  const std::vector<int>& cancelled() const { return cancelled_; }
  // The data texts passed to CancelData, in call order.
  const std::vector<std::string>& cancelledData() const { return cancelledData_; }
  int permissionRequests() const { return permissionRequests_; }
  int clearShownCalls() const { return clearShownCalls_; }

 private:
  bool granted_ = true;
  std::string openedData_;
  std::map<int, LocalNotification> scheduled_;
  std::vector<int> cancelled_;
  std::vector<std::string> cancelledData_;
  int permissionRequests_ = 0;
  int clearShownCalls_ = 0;
};

}  // namespace marbleth
