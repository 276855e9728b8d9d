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
  std::string LastOpenedData() const override { return openedData_; }

  void SetPermission(bool granted) { granted_ = granted; }
  void SetOpenedData(std::string data) { openedData_ = std::move(data); }
  const std::map<int, LocalNotification>& scheduled() const { return scheduled_; }
  const std::vector<int>& cancelled() const { return cancelled_; }

 private:
  bool granted_ = true;
  std::string openedData_;
  std::map<int, LocalNotification> scheduled_;
  std::vector<int> cancelled_;
};

}  // namespace marbleth
