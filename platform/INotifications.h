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

// The device's notification scheduler. Pending notifications outlive the
// run (they stay scheduled across restarts); one whose time passed while
// the app was not running is dropped, not shown late.
class INotifications {
 public:
  virtual ~INotifications() = default;
  // Answers at once (in a later frame) when the player has already decided.
  virtual void RequestPermission(std::function<void(bool granted)> onDone) = 0;
  // Replaces a pending notification with the same id.
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // Cancels every pending notification whose data text equals `data`.
  virtual void CancelData(const std::string& data) = 0;
  // Removes the game's notifications already shown to the player (the
  // system's notification list); pending ones stay scheduled.
  virtual void ClearShown() = 0;
  // Data text of the notification that opened the app, or empty.
  virtual std::string LastOpenedData() const = 0;
};

}  // namespace marbleth
