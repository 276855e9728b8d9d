#include "server/http/StreamConnection.h"

#include <algorithm>
#include <array>

namespace marbleth {

// The socket must stay declared first: members are initialised in that order, and both timers take
// their executor from it.
struct StreamConnection::Io {
  explicit Io(tcp::socket s)
      : socket(std::move(s)), writeTimer(socket.get_executor()), heartbeat(socket.get_executor()) {}
  tcp::socket socket;
  net::steady_timer writeTimer;
  net::steady_timer heartbeat;
  std::array<char, 512> discard{};
};

void ConnectionEnv::AddStream(const std::shared_ptr<StreamConnection>& stream) {
  std::lock_guard<std::mutex> lock(streamsMutex);
  // Forget streams that have ended, so the list does not grow forever.
  streams.erase(std::remove_if(streams.begin(), streams.end(),
                               [](const auto& weak) { return weak.expired(); }),
                streams.end());
  streams.push_back(stream);
}

StreamConnection::StreamConnection(ConnectionEnv& env, ConnectionSlot streamSlot)
    : env_(env), streamSlot_(std::move(streamSlot)) {}

StreamConnection::~StreamConnection() = default;

void StreamConnection::Start(tcp::socket socket, ConnectionSlot slot, std::string head) {
  slot_ = std::move(slot);
  io_ = std::make_unique<Io>(std::move(socket));
  env_.AddStream(shared_from_this());
  {
    // `started_` is set under the lock after `io_` exists, so a Deliver that sees it can post to
    // the socket's executor. The head goes in front of frames queued before Start, since the
    // client must read it first.
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
    queue_.push_front(std::move(head));
  }
  WatchForHangUp();
  ScheduleHeartbeat();
  WriteNext();
}

bool StreamConnection::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !closed_ && !closeRequested_;
}

bool StreamConnection::Deliver(std::string frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_ || closeRequested_) return false;
  // The limit covers frames that WriteNext has not yet taken: with 262000 bytes waiting, a
  // 200-byte frame makes 262200, above 262144, and ends the stream.
  if (queuedBytes_ + frame.size() > kMaxQueuedBytes) {
    // The client is not reading: end the stream rather than grow without
    // bound.
    closeRequested_ = true;
    queue_.clear();
    queuedBytes_ = 0;
  } else {
    queuedBytes_ += frame.size();
    queue_.push_back(std::move(frame));
  }
  if (started_ && io_) {
    net::post(io_->socket.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
  }
  return !closeRequested_;
}

void StreamConnection::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_ || closeRequested_) return;
  closeRequested_ = true;
  if (started_ && io_) {
    net::post(io_->socket.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
  }
}

void StreamConnection::WriteNext() {
  if (writing_ || !io_) return;
  bool finish = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    writeBuffer_.clear();
    for (auto& frame : queue_) writeBuffer_ += frame;
    queue_.clear();
    queuedBytes_ = 0;
    // A requested close waits for an empty queue, so frames accepted before Close are written
    // first.
    finish = writeBuffer_.empty() && closeRequested_;
  }
  if (finish) return Shutdown();
  if (writeBuffer_.empty()) return;

  writing_ = true;
  io_->writeTimer.expires_after(env_.settings.writeTimeout);
  // Closing the socket makes the pending write fail, and OnWritten then runs Shutdown. A cancelled
  // timer arrives with an error and does nothing.
  io_->writeTimer.async_wait([self = shared_from_this()](const beast::error_code& ec) {
    // A write that does not finish in time: the client is gone or stuck.
    if (!ec && self->io_) self->io_->socket.close();
  });
  net::async_write(io_->socket, net::buffer(writeBuffer_),
                   [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
                     self->OnWritten(ec);
                   });
}

void StreamConnection::OnWritten(const beast::error_code& ec) {
  writing_ = false;
  if (!io_) return;
  io_->writeTimer.cancel();
  if (ec) return Shutdown();
  WriteNext();
}

void StreamConnection::ScheduleHeartbeat() {
  io_->heartbeat.expires_after(env_.settings.heartbeat);
  io_->heartbeat.async_wait([self = shared_from_this()](const beast::error_code& ec) {
    if (ec || !self->io_) return;
    // Going through Deliver puts the ping under the same queue limit. A refusal means the stream
    // is ending, so the timer is not set again.
    if (!self->Deliver(": ping\n\n")) return;
    self->ScheduleHeartbeat();
  });
}

void StreamConnection::WatchForHangUp() {
  // The client sends nothing on a stream; a read ends only when it leaves.
  io_->socket.async_read_some(
      net::buffer(io_->discard),
      [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
        if (!self->io_) return;
        if (ec) return self->Shutdown();
        self->WatchForHangUp();
      });
}

void StreamConnection::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    queue_.clear();
    queuedBytes_ = 0;
  }
  if (io_) {
    beast::error_code ignored;
    io_->socket.shutdown(tcp::socket::shutdown_both, ignored);
    io_->socket.close(ignored);
    io_->writeTimer.cancel();
    io_->heartbeat.cancel();
  }
  slot_.Release();
  streamSlot_.Release();
}

void StreamConnection::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  queue_.clear();
  io_.reset();
  slot_.Release();
  streamSlot_.Release();
}

}  // namespace marbleth
