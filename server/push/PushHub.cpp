#include "server/push/PushHub.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "server/http/EventStream.h"

namespace marbleth {

PushHub::PushHub(PushStore& store, std::chrono::milliseconds pollInterval, int streamsPerDevice)
    : store_(store),
      pollInterval_(pollInterval),
      streamsPerDevice_(static_cast<std::size_t>(std::max(1, streamsPerDevice))) {
  lastSeen_ = store_.LastId();
  thread_ = std::thread([this] { Run(); });
}

PushHub::~PushHub() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for a delivery in progress, so the thread does not outlive the members it uses.
  thread_.join();
}

std::string PushHub::MessageJson(const PushMessage& message) {
  nlohmann::ordered_json json = {
      {"id", message.id}, {"type", message.type}, {"data", std::to_string(message.amount)}};
  return json.dump();
}

void PushHub::Attach(const std::string& deviceId, const std::shared_ptr<EventStream>& stream) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++attachesSinceSweep_ >= kSweepEvery) DropClosed();
    MakeRoom(deviceId);
    streams_.emplace(deviceId, stream);
  }
  // After joining the table: a message queued meanwhile comes by the poll if
  // it is not in this read.
  for (const PushMessage& message : store_.Pending(deviceId)) {
    stream->Send(kEventName, MessageJson(message));
  }
}

void PushHub::DropClosed() {
  attachesSinceSweep_ = 0;
  for (auto it = streams_.begin(); it != streams_.end();) {
    auto stream = it->second.lock();
    it = stream && stream->IsOpen() ? std::next(it) : streams_.erase(it);
  }
}

void PushHub::MakeRoom(const std::string& deviceId) {
  // Equal keys keep their order of insertion: the first is the oldest.
  auto [first, last] = streams_.equal_range(deviceId);
  std::vector<std::multimap<std::string, std::weak_ptr<EventStream>>::iterator> open;
  for (auto it = first; it != last;) {
    auto stream = it->second.lock();
    if (stream && stream->IsOpen()) {
      open.push_back(it++);
    } else {
      it = streams_.erase(it);
    }
  }
  for (std::size_t i = 0; i + streamsPerDevice_ <= open.size(); ++i) {
    if (auto stream = open[i]->second.lock()) stream->Close();
    streams_.erase(open[i]);
  }
}

void PushHub::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

void PushHub::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, pollInterval_, [this] { return stopping_ || woken_; });
    if (stopping_) break;
    woken_ = false;
    // DeliverNew locks mutex_ itself, and a std::mutex must not be locked twice by one thread.
    lock.unlock();
    try {
      DeliverNew();
    } catch (const std::exception& e) {
      // A busy or failing store: try again at the next poll.
      std::cerr << "marbleth-server: push delivery: " << e.what() << std::endl;
    }
    lock.lock();
  }
}

void PushHub::DeliverNew() {
  // Reads again until nothing is new, so messages queued during delivery need not wait for the
  // next poll.
  for (;;) {
    std::vector<PushMessage> fresh = store_.After(lastSeen_);
    if (fresh.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const PushMessage& message : fresh) {
      lastSeen_ = message.id;
      auto [first, last] = streams_.equal_range(message.deviceId);
      for (auto it = first; it != last;) {
        auto stream = it->second.lock();
        // A closed or failing stream leaves the table here; the message itself is not removed from
        // the store.
        if (!stream || !stream->Send(kEventName, MessageJson(message))) {
          it = streams_.erase(it);
        } else {
          ++it;
        }
      }
    }
  }
}

}  // namespace marbleth
