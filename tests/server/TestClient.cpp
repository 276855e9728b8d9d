#include "tests/server/TestClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/http/Beast.h"
#include "server/http/HttpRequest.h"

namespace marbleth {

std::string TestResponse::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

// Tells a header sent with an empty value from one that is absent; Header gives "" for both.
bool TestResponse::HasHeader(const std::string& name) const {
  for (const auto& header : headers) {
    if (EqualsIgnoreCase(header.first, name)) return true;
  }
  return false;
}

struct TestClient::Impl {
  explicit Impl(int p) : port(p), stream(ioc) {}

  bool Connect() {
    beast::error_code ec;
    stream.expires_after(std::chrono::seconds(5));
    stream.connect(
        tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
    connected = !ec;
    // Bytes left from an earlier connection would otherwise be parsed as the start of the next
    // reply.
    buffer.clear();
    return connected;
  }

  void Disconnect() {
    beast::error_code ignored;
    stream.socket().close(ignored);
    connected = false;
  }

  std::optional<TestResponse> Exchange(const http::request<http::string_body>& req) {
    beast::error_code ec;
    stream.expires_after(std::chrono::seconds(10));
    http::write(stream, req, ec);
    if (ec) return std::nullopt;
    http::response_parser<http::string_body> parser;
    // Beast caps a response body at 8 MB by default and fails the read beyond that.
    parser.body_limit(std::uint64_t{256} * 1024 * 1024);
    // A reply to HEAD may announce a Content-Length but carries no body, so without this the
    // parser would wait for bytes that never come.
    if (req.method() == http::verb::head) parser.skip(true);
    http::read(stream, buffer, parser, ec);
    if (ec) return std::nullopt;
    const auto& message = parser.get();
    TestResponse res;
    res.status = static_cast<int>(message.result_int());
    for (const auto& field : message) {
      res.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    res.body = message.body();
    // Dropping the connection now makes the next Request open a new one instead of writing to one
    // the server is ending.
    if (!message.keep_alive()) Disconnect();
    return res;
  }

  int port;
  // Declared before `stream`, which is built on it and must be destroyed first.
  net::io_context ioc;
  beast::tcp_stream stream;
  beast::flat_buffer buffer;
  bool connected = false;
};

TestClient::TestClient(int port) : impl_(std::make_unique<Impl>(port)) {}
// Defined here because deleting Impl through the unique_ptr needs its full definition.
TestClient::~TestClient() = default;
TestClient::TestClient(TestClient&&) noexcept = default;

std::optional<TestResponse> TestClient::Get(const std::string& target, const Headers& headers) {
  return Request("GET", target, headers, {});
}

std::optional<TestResponse> TestClient::Head(const std::string& target, const Headers& headers) {
  return Request("HEAD", target, headers, {});
}

std::optional<TestResponse> TestClient::Post(const std::string& target, const std::string& body,
                                             const std::string& contentType) {
  return Request("POST", target, {{"Content-Type", contentType}}, body);
}

TestResponse TestClient::Call(const std::string& method, const std::string& target,
                              const Headers& headers, const std::string& body) {
  std::optional<TestResponse> res = Request(method, target, headers, body);
  EXPECT_TRUE(res) << method << " " << target << ": no reply";
  return res.value_or(TestResponse{});
}

bool TestClient::RegisterDevice(const std::string& id, const std::string& secret) {
  auto res = Request("POST", "/devices/register",
                     {{"X-Marbleth-Device-Id", id}, {"X-Marbleth-Device-Secret", secret}}, "");
  return res && (res->status == 200 || res->status == 201);
}

std::optional<TestResponse> TestClient::Request(const std::string& method,
                                                const std::string& target, const Headers& headers,
                                                const std::string& body) {
  http::request<http::string_body> req;
  req.method_string(method);
  req.target(target);
  req.version(11);
  req.set(http::field::host, "127.0.0.1");
  // insert keeps a repeated name as a second field, where set would replace the first.
  for (const auto& [name, value] : headers) req.insert(name, value);
  req.body() = body;
  // Sets Content-Length from the body, so an empty POST still goes out with a length of 0.
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    req.prepare_payload();
  }
  // A kept connection the server has closed in the meantime fails once:
  // then try again on a new one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Read before Connect changes the flag. A kept connection that fails leaves `reused` true, so
    // the loop goes round once more; that second attempt runs on a new connection, where a failure
    // is final.
    bool reused = impl_->connected;
    if (!impl_->connected && !impl_->Connect()) return std::nullopt;
    if (auto res = impl_->Exchange(req)) return res;
    impl_->Disconnect();
    if (!reused) break;
  }
  return std::nullopt;
}

RawConnection::RawConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the test process.
    ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One deadline covers the whole call, so each wait is shorter than the last: with a limit of 100
// ms, bytes arriving after 40 ms leave 60 ms for the next poll. Running out of time leaves
// `closed_` false; an orderly close or a receive error sets it.
std::string RawConnection::ReadFor(std::chrono::milliseconds limit) {
  std::string answer;
  auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  while (!closed_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      closed_ = true;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer;
}

// Does one poll and one recv, so at most 4096 bytes come back. An empty result means either a
// timeout or a close.
std::string RawConnection::ReadSome(std::chrono::milliseconds limit) {
  if (closed_) return {};
  pollfd pfd{fd_, POLLIN, 0};
  if (poll(&pfd, 1, static_cast<int>(limit.count())) <= 0) return {};
  char buffer[4096];
  ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  if (n <= 0) {
    closed_ = true;
    return {};
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds limit) {
  return ReadFor(limit);
}

// Returns at once if an earlier read already saw the end of the connection.
bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
  ReadFor(limit);
  return closed_;
}

std::string RawExchange(int port, const std::string& request) {
  RawConnection connection(port);
  if (!connection.Connected()) return {};
  connection.Send(request);
  return connection.ReadUntilClosed();
}

}  // namespace marbleth
