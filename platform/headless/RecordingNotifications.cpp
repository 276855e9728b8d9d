/*
 * Holds pending notifications in a map by id and logs cancellations beside it, so a test can see
 * both what remains and what was taken away. Only the permission answer goes through Engine::Post;
 * the other calls take effect at once.
 */
#include "platform/headless/RecordingNotifications.h"

#include "platform/Engine.h"

namespace marbleth {

void RecordingNotifications::RequestPermission(std::function<void(bool)> onDone) {
  ++permissionRequests_;
  bool granted = granted_;
  if (onDone) Engine::Get().Post([onDone = std::move(onDone), granted] { onDone(granted); });
}

void RecordingNotifications::Schedule(const LocalNotification& notification) {
  // A second notification with the same id replaces the first.
  scheduled_[notification.id] = notification;
}

void RecordingNotifications::Cancel(int id) {
  scheduled_.erase(id);
  // Logged even when nothing with this id was scheduled.
  cancelled_.push_back(id);
}

void RecordingNotifications::CancelAll() {
  for (auto& [id, n] : scheduled_) cancelled_.push_back(id);
  scheduled_.clear();
}

void RecordingNotifications::CancelData(const std::string& data) {
  cancelledData_.push_back(data);
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->second.data == data) {
      cancelled_.push_back(it->first);
      // erase returns the next entry, so the loop must not advance again after removing one.
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<LocalNotification> RecordingNotifications::ScheduledWithData(
    const std::string& data) const {
  std::vector<LocalNotification> found;
  for (const auto& [id, n] : scheduled_) {
    if (n.data == data) found.push_back(n);
  }
  return found;
}

}  // namespace marbleth
