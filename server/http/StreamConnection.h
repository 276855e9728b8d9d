#pragma once
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "server/http/ConnectionEnv.h"
#include "server/http/EventStream.h"

namespace marbleth {

// A connection that answered a stream route: after the reply head it only
// writes queued events and heartbeat comments, and watches its socket for
// the client leaving. Frames sent before Start wait in the queue.
//
// All network work runs on the connection's network loop (one thread);
// Deliver and Close may
// be called from any thread.
class StreamConnection : public EventStream, public std::enable_shared_from_this<StreamConnection> {
 public:
  // Frames waiting unsent past this mean the client stopped reading.
  static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;

  // `streamSlot` holds the stream's place in the count of open streams.
  StreamConnection(ConnectionEnv& env, ConnectionSlot streamSlot);
  ~StreamConnection() override;

  // Takes over `socket` (with its place in the connection count) and writes
  // `head`, the reply's status line and headers. Call once, on the socket's
  // network loop.
  void Start(tcp::socket socket, ConnectionSlot slot, std::string head);

  void Close() override;
  bool IsOpen() const override;

  // Drops the socket and timers without touching the network loop: for the
  // server, after its network threads have stopped.
  void Detach();

 protected:
  bool Deliver(std::string frame) override;

 private:
  struct Io;
  void WriteNext();
  void OnWritten(const beast::error_code& ec);
  void ScheduleHeartbeat();
  void WatchForHangUp();
  void Shutdown();

  ConnectionEnv& env_;
  ConnectionSlot slot_;
  ConnectionSlot streamSlot_;
  std::unique_ptr<Io> io_;  // null before Start and after Detach

  mutable std::mutex mutex_;
  std::deque<std::string> queue_;  // guarded by mutex_
  std::size_t queuedBytes_ = 0;    // guarded by mutex_
  bool closed_ = false;            // guarded by mutex_
  bool closeRequested_ = false;    // guarded by mutex_
  bool started_ = false;           // guarded by mutex_

  // Strand-only state.
  bool writing_ = false;
  std::string writeBuffer_;
};

}  // namespace marbleth
