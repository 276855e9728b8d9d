#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace marbleth {

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string data;
  int64_t fireTimeLocalUnix = 0;  // device local time, Unix seconds
};

class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void RequestPermission(std::function<void(bool granted)> onDone) = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // Data text of the notification that opened the app, or empty.
  virtual std::string LastOpenedData() const = 0;
};

}  // namespace marbleth
