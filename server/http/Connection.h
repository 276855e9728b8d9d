#pragma once
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "server/http/ConnectionEnv.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/Responder.h"

namespace marbleth {

// One client connection: reads requests one at a time (pipelined ones wait
// in the buffer and are answered in order), each under the limits and
// deadlines of the settings, has the Responder answer it (on the worker
// pool when the route may block) and writes the reply. A request to a
// stream route hands the socket to a StreamConnection.
//
// Every step runs on the connection's network loop (one thread); the object
// lives as long as
// one of its asynchronous operations holds it.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, ConnectionEnv& env, ConnectionSlot slot);

  void Start();

 private:
  using Clock = std::chrono::steady_clock;

  void WaitForRequest();
  void ReadHeader();
  void OnHeader(const beast::error_code& ec);
  bool FillRequest();
  void ReadBody();
  void OnBody(const beast::error_code& ec);
  void Dispatch();
  void OpenStream();
  void Reply(HttpResponse res, bool close);
  void Refuse(int status, const std::string& allow = {});
  void OnWritten(const beast::error_code& ec, bool keepAlive);
  void Close();
  void LingerThenClose();
  void Drain();

  ConnectionEnv& env_;
  ConnectionSlot slot_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string clientAddress_;
  int served_ = 0;
  Clock::time_point headerDeadline_;
  Clock::time_point requestStart_;
  HttpRequest request_;
  RequestPlan plan_;
  // The reply being written; lives until the write completes.
  std::shared_ptr<http::response<http::string_body>> reply_;
  // Unread body bytes remain: the connection cannot be reused.
  bool bodyUnread_ = false;
  std::size_t lingered_ = 0;
};

}  // namespace marbleth
