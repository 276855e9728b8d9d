#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marbleth {

// One HTTP reply as a test sees it.
struct TestResponse {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header named `name` (case-insensitive), or "".
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

// A small blocking HTTP/1.1 client for loopback tests. It keeps one
// connection open between requests and opens a new one when the server has
// closed it. Calls return nothing when no reply could be read.
class TestClient {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  explicit TestClient(int port);
  ~TestClient();
  TestClient(TestClient&&) noexcept;

  std::optional<TestResponse> Get(const std::string& target, const Headers& headers = {});
  std::optional<TestResponse> Head(const std::string& target, const Headers& headers = {});
  std::optional<TestResponse> Post(const std::string& target, const std::string& body,
                                   const std::string& contentType);
  std::optional<TestResponse> Request(const std::string& method, const std::string& target,
                                      const Headers& headers, const std::string& body);
  // Request, for tests that expect a reply: a missing one fails the test
  // and comes back as an empty response.
  TestResponse Call(const std::string& method, const std::string& target, const Headers& headers,
                    const std::string& body = "");
  // POST /devices/register for `id` with `secret`, as the game does at its
  // first start; true when the server answered 200 or 201.
  bool RegisterDevice(const std::string& id, const std::string& secret);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A raw TCP connection to a loopback port, for requests no well-behaved
// client would send.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // False when the server no longer takes bytes (it closed the connection).
  bool Send(const std::string& bytes);
  // Everything received until the server closes the connection or `limit`
  // passes.
  std::string ReadUntilClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits up to `limit` for bytes and returns the first that arrive.
  std::string ReadSome(std::chrono::milliseconds limit);
  // Reads what arrives within `limit`, without waiting for the close.
  std::string ReadFor(std::chrono::milliseconds limit);
  // Whether the server closed the connection within `limit` (reading and
  // dropping whatever it sent before).
  bool ClosedWithin(std::chrono::milliseconds limit);

 private:
  int fd_ = -1;
  bool closed_ = false;
};

// Sends `request` on a fresh connection and returns everything the server
// answers until it closes the connection (or 10 seconds pass).
std::string RawExchange(int port, const std::string& request);

}  // namespace marbleth
