#pragma once
#include <string>

namespace marbleth {

// One open server-sent event stream (text/event-stream) to one client. The
// route that opened it hands it to its handler as a shared_ptr; whoever
// holds a copy may send on it from any thread. The connection itself keeps
// the stream alive while it is open: dropping every copy does not close it,
// and a copy kept after the client left is harmless (Send returns false).
//
// The server writes a heartbeat comment (": ping") at the heartbeat interval
// and closes the stream when a write does not finish within the write
// deadline or when more than the queue limit waits unsent (a client that
// stopped reading).
class EventStream {
 public:
  virtual ~EventStream() = default;

  // Queues one event. `event` may be empty (the client's default "message"
  // event); a multi-line `data` becomes several data lines. Returns false
  // when the stream is already closed. Thread-safe.
  bool Send(const std::string& event, const std::string& data);
  // Ends the stream after what is already queued. Thread-safe, idempotent.
  virtual void Close() = 0;
  // False once the client left, the server closed it, or Close was called.
  virtual bool IsOpen() const = 0;

  // The bytes of one event as written on the wire.
  static std::string Frame(const std::string& event, const std::string& data);

 protected:
  // Queues `frame` for writing; false when closed.
  virtual bool Deliver(std::string frame) = 0;
};

}  // namespace marbleth
