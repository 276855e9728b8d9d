#include "server/http/Connection.h"

#include <algorithm>
#include <limits>

#include "server/http/StreamConnection.h"

namespace marbleth {

namespace {

// Bytes a refused client may still send after the reply before the
// connection is dropped, so its reply is not lost to a reset.
constexpr std::size_t kMaxLingerBytes = 1024 * 1024;
constexpr auto kLingerTime = std::chrono::seconds(1);

bool CanCarryBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

bool IsPlainDecimal(beast::string_view text) {
  return !text.empty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A request the client sent wrong, as opposed to one it stopped sending (a
// closed connection before or in the middle of a head gets no reply).
bool IsParseError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_method).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

std::string ClientAddress(const tcp::socket& socket) {
  beast::error_code ec;
  auto endpoint = socket.remote_endpoint(ec);
  if (ec) return {};
  auto address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
  }
  return address.to_string();
}

// Every X-Forwarded-For line in order, as one list: a proxy appends its
// entry to the last.
std::string ForwardedFor(const HttpRequest& req) {
  std::string list;
  for (const auto& [name, value] : req.headers) {
    if (!EqualsIgnoreCase(name, "X-Forwarded-For")) continue;
    if (!list.empty()) list += ", ";
    list += value;
  }
  return list;
}

}  // namespace

Connection::Connection(tcp::socket socket, ConnectionEnv& env, ConnectionSlot slot)
    : env_(env),
      slot_(std::move(slot)),
      stream_(std::move(socket)),
      // Room for the largest head plus one read; the parser's own limits
      // stop a request well before this.
      buffer_(env.settings.maxHeaderBytes + 64 * 1024) {
  clientAddress_ = ClientAddress(stream_.socket());
}

void Connection::Start() {
  headerDeadline_ = Clock::now() + env_.settings.headerTimeout;
  net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
}

void Connection::WaitForRequest() {
  request_ = HttpRequest{};
  plan_ = RequestPlan{};
  // A kept connection waits with a small buffer, whatever the last request
  // needed.
  if (buffer_.size() == 0 && buffer_.capacity() > 4096) buffer_.shrink_to_fit();
  if (buffer_.size() > 0) {  // a pipelined request is already here
    headerDeadline_ = Clock::now() + env_.settings.headerTimeout;
    return ReadHeader();
  }
  stream_.expires_after(env_.settings.idleTimeout);
  stream_.async_read_some(buffer_.prepare(1024), [self = shared_from_this()](
                                                     const beast::error_code& ec, std::size_t n) {
    if (ec) return self->Close();
    self->buffer_.commit(n);
    self->headerDeadline_ = Clock::now() + self->env_.settings.headerTimeout;
    self->ReadHeader();
  });
}

void Connection::ReadHeader() {
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(env_.settings.maxHeaderBytes));
  // The cap depends on the route, known only once the head is read. (Not
  // boost::none: Boost 1.74 compares a stated length with it as if it were
  // zero.)
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  stream_.expires_at(headerDeadline_);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
                            self->OnHeader(ec);
                          });
}

void Connection::OnHeader(const beast::error_code& ec) {
  requestStart_ = Clock::now();
  if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return Refuse(431);
  if (ec && IsParseError(ec)) return Refuse(400);
  if (ec) return Close();  // time-out, the client left, or a reset
  if (!FillRequest()) return Refuse(400);

  plan_ = env_.responder.Plan(request_);
  const bool chunked = parser_->chunked();
  const auto length = parser_->content_length();
  const bool hasBody = chunked || (length && *length > 0);
  if (!hasBody && !length && CanCarryBody(request_.method)) {
    // A body of unstated length cannot be framed: refuse it unread.
    bodyUnread_ = true;
    return Refuse(411);
  }
  if (plan_.errorStatus != 0 || (length && *length > plan_.maxBodyBytes)) {
    bodyUnread_ = hasBody;
    return Reply(plan_.errorStatus != 0
                     ? env_.responder.Run(plan_, request_)
                     : env_.responder.Error(413, request_, {}, plan_.maxBodyBytes),
                 hasBody);
  }
  if (!hasBody) return Dispatch();

  parser_->body_limit(plan_.maxBodyBytes);
  if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
    static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    stream_.expires_after(env_.settings.writeTimeout);
    return net::async_write(
        stream_, net::buffer(kContinue),
        [self = shared_from_this()](const beast::error_code& error, std::size_t) {
          if (error) return self->Close();
          self->ReadBody();
        });
  }
  ReadBody();
}

bool Connection::FillRequest() {
  const auto& message = parser_->get();
  int lengths = 0;
  for (const auto& field : message) {
    if (field.name() != http::field::content_length) continue;
    // One plain number only: "5, 5", "+5" or a second header could be
    // read differently by a proxy in front.
    if (++lengths > 1 || !IsPlainDecimal(field.value())) return false;
  }
  request_.method = std::string(message.method_string());
  request_.target = std::string(message.target());
  std::size_t question = request_.target.find('?');
  request_.path = PercentDecode(request_.target.substr(0, question));
  if (question != std::string::npos) request_.query = request_.target.substr(question + 1);
  for (const auto& field : message) {
    request_.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  request_.clientAddress = clientAddress_;
  request_.viaTrustedProxy = env_.proxies.Trusts(clientAddress_);
  request_.client = env_.proxies.ClientOf(clientAddress_, ForwardedFor(request_));
  return true;
}

void Connection::ReadBody() {
  stream_.expires_after(env_.settings.bodyTimeout);
  http::async_read_some(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](const beast::error_code& ec, std::size_t) { self->OnBody(ec); });
}

void Connection::OnBody(const beast::error_code& ec) {
  if (ec == http::error::body_limit) {
    bodyUnread_ = true;
    return Reply(env_.responder.Error(413, request_, {}, plan_.maxBodyBytes), true);
  }
  if (ec && IsParseError(ec)) {
    bodyUnread_ = true;
    return Refuse(400);
  }
  if (ec) return Close();
  if (!parser_->is_done()) return ReadBody();
  request_.body = std::move(parser_->get().body());
  Dispatch();
}

void Connection::Dispatch() {
  if (plan_.IsStream()) return OpenStream();
  if (plan_.runOn == RunOn::NetworkThread) {
    return Reply(env_.responder.Run(plan_, request_), false);
  }
  // Nothing else touches the request while the handler runs: the next one
  // is not read until this reply is written.
  net::post(env_.workers, [self = shared_from_this()] {
    HttpResponse res = self->env_.responder.Run(self->plan_, self->request_);
    net::post(self->stream_.get_executor(),
              [self, res = std::move(res)]() mutable { self->Reply(std::move(res), false); });
  });
}

void Connection::OpenStream() {
  if (env_.openStreams.fetch_add(1) >= env_.settings.MaxStreams()) {
    // The rest of the connections stay for ordinary requests.
    env_.openStreams.fetch_sub(1);
    HttpResponse busy = env_.responder.Error(503, request_);
    busy.SetHeader("Retry-After", "5");
    return Reply(std::move(busy), true);
  }
  auto stream = std::make_shared<StreamConnection>(env_, ConnectionSlot(&env_.openStreams));
  auto open = [self = shared_from_this(), stream](HttpResponse res) {
    if (res.status != 200) {
      stream->Close();
      stream->Detach();
      return self->Reply(std::move(res), true);
    }
    std::string head =
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: text/event-stream\r\n"
        "Cache-Control: no-store\r\n"
        "X-Accel-Buffering: no\r\n"
        "Connection: close\r\n";
    for (const auto& [name, value] : res.headers) {
      if (EqualsIgnoreCase(name, "Content-Type") || EqualsIgnoreCase(name, "Cache-Control") ||
          EqualsIgnoreCase(name, "Connection") || EqualsIgnoreCase(name, "Content-Length")) {
        continue;
      }
      head.append(name).append(": ").append(value).append("\r\n");
    }
    head.append("\r\n");
    self->env_.responder.LogRequest(
        self->request_, 200,
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - self->requestStart_));
    stream->Start(self->stream_.release_socket(), std::move(self->slot_), std::move(head));
  };
  if (plan_.runOn == RunOn::NetworkThread) {
    return open(env_.responder.OpenStream(plan_, request_, stream));
  }
  net::post(env_.workers, [self = shared_from_this(), stream, open]() mutable {
    HttpResponse res = self->env_.responder.OpenStream(self->plan_, self->request_, stream);
    net::post(self->stream_.get_executor(),
              [open, res = std::move(res)]() mutable { open(std::move(res)); });
  });
}

void Connection::Refuse(int status, const std::string& allow) {
  Reply(env_.responder.Error(status, request_, allow, plan_.maxBodyBytes), true);
}

void Connection::Reply(HttpResponse res, bool close) {
  env_.responder.LogRequest(
      request_, res.status,
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - requestStart_));
  ++served_;
  const bool headerRead = parser_ && parser_->is_header_done();
  const bool keepAlive = !close && !bodyUnread_ && headerRead && parser_->get().keep_alive() &&
                         served_ < env_.settings.maxRequestsPerConnection;

  const unsigned version = headerRead ? parser_->get().version() : 11;
  reply_ = std::make_shared<http::response<http::string_body>>(
      static_cast<http::status>(res.status), version);
  for (const auto& [name, value] : res.headers) reply_->insert(name, value);
  reply_->body() = std::move(res.body);
  reply_->keep_alive(keepAlive);
  reply_->prepare_payload();
  // HEAD: the length of the body that GET would send, and no body.
  if (request_.method == "HEAD") reply_->body().clear();

  stream_.expires_after(env_.settings.writeTimeout);
  http::async_write(
      stream_, *reply_,
      [self = shared_from_this(), keepAlive](const beast::error_code& ec, std::size_t) {
        self->OnWritten(ec, keepAlive);
      });
}

void Connection::OnWritten(const beast::error_code& ec, bool keepAlive) {
  reply_.reset();
  if (ec) return Close();
  if (!keepAlive) return bodyUnread_ ? LingerThenClose() : Close();
  parser_.reset();
  WaitForRequest();
}

void Connection::Close() {
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.close();
}

void Connection::LingerThenClose() {
  // Half-close, then read and drop what the client still sends for a
  // moment: closing with unread data would reset the connection, and the
  // client could lose the reply before reading it.
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  stream_.expires_at(Clock::now() + kLingerTime);
  Drain();
}

void Connection::Drain() {
  buffer_.clear();
  stream_.async_read_some(buffer_.prepare(4096),
                          [self = shared_from_this()](const beast::error_code& ec, std::size_t n) {
                            self->lingered_ += n;
                            if (ec || self->lingered_ > kMaxLingerBytes) return self->Close();
                            self->Drain();
                          });
}

}  // namespace marbleth
