#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "server/ServerSettings.h"
#include "server/http/Beast.h"
#include "server/http/Responder.h"
#include "server/http/TrustedProxies.h"

namespace marbleth {

class StreamConnection;

// Holds one place in the count of open connections until released or
// destroyed; moves with the connection when a request turns into a stream.
class ConnectionSlot {
 public:
  ConnectionSlot() = default;
  explicit ConnectionSlot(std::atomic<int>* open) : open_(open) {}
  ConnectionSlot(ConnectionSlot&& other) noexcept : open_(std::exchange(other.open_, nullptr)) {}
  ConnectionSlot& operator=(ConnectionSlot&& other) noexcept {
    Release();
    open_ = std::exchange(other.open_, nullptr);
    return *this;
  }
  ~ConnectionSlot() { Release(); }
  void Release() {
    if (open_ != nullptr) open_->fetch_sub(1);
    open_ = nullptr;
  }

 private:
  std::atomic<int>* open_ = nullptr;
};

// What every connection of one server shares. Owned by the server, which
// keeps it alive until the last connection is gone.
struct ConnectionEnv {
  const ServerSettings& settings;
  const Responder& responder;
  net::thread_pool& workers;
  std::atomic<int>& open;
  const TrustedProxies& proxies;
  // Event streams open now; kept below the settings' MaxStreams so that
  // ordinary requests always find a free connection.
  std::atomic<int>& openStreams;

  // Open event streams, so the server can detach them from the network
  // before it stops (a stream may be held by a feature past that).
  std::mutex streamsMutex;
  std::vector<std::weak_ptr<StreamConnection>> streams;
  void AddStream(const std::shared_ptr<StreamConnection>& stream);
};

}  // namespace marbleth
