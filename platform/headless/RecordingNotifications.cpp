#include "platform/headless/RecordingNotifications.h"

#include "platform/Engine.h"

namespace marbleth {

void RecordingNotifications::RequestPermission(std::function<void(bool)> onDone) {
  bool granted = granted_;
  if (onDone) Engine::Get().Post([onDone = std::move(onDone), granted] { onDone(granted); });
}

void RecordingNotifications::Schedule(const LocalNotification& notification) {
  scheduled_[notification.id] = notification;
}

void RecordingNotifications::Cancel(int id) {
  scheduled_.erase(id);
  cancelled_.push_back(id);
}

void RecordingNotifications::CancelAll() {
  for (auto& [id, n] : scheduled_) cancelled_.push_back(id);
  scheduled_.clear();
}

}  // namespace marbleth
