#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/push/PushStore.h"

namespace marbleth {

class EventStream;

// Delivers push messages to the event streams of the devices that have the
// game open. A thread looks for new messages in the store every
// `pollInterval` (so messages queued by the operator command in another
// process arrive too) and sends each on the streams of its device. Delivery
// is at least once: a message stays in the store until acknowledged, and a
// stream that opens gets what waits first, so a client may see one id twice.
class PushHub {
 public:
  // A device holds at most `streamsPerDevice` streams: one more closes its
  // oldest (a reload or a second tab), so one token cannot hold the server's
  // connections.
  PushHub(PushStore& store, std::chrono::milliseconds pollInterval, int streamsPerDevice);
  ~PushHub();
  PushHub(const PushHub&) = delete;
  PushHub& operator=(const PushHub&) = delete;

  // Adds `stream` for `deviceId` and sends it what waits for the device.
  void Attach(const std::string& deviceId, const std::shared_ptr<EventStream>& stream);
  // Looks for new messages now instead of at the next poll.
  void Wake();

  // The event frame's data: {"id": N, "type": "coins", "data": "50"}.
  static std::string MessageJson(const PushMessage& message);
  static constexpr const char* kEventName = "push";

 private:
  void Run();
  void DeliverNew();
  // Forgets streams that have closed (under mutex_).
  void DropClosed();
  // Closes the oldest streams of `deviceId` until one more fits (under
  // mutex_).
  void MakeRoom(const std::string& deviceId);

  PushStore& store_;
  const std::chrono::milliseconds pollInterval_;
  const std::size_t streamsPerDevice_;
  std::int64_t lastSeen_ = 0;  // only the poll thread touches it
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool woken_ = false;
  static constexpr int kSweepEvery = 256;
  int attachesSinceSweep_ = 0;
  std::multimap<std::string, std::weak_ptr<EventStream>> streams_;
  std::thread thread_;
};

}  // namespace marbleth
