/*
 * Carries HTTP calls over TCP one at a time: Send queues a call, the worker thread takes it in
 * Work, Exchange runs it to the end, and the result goes back through Engine::Post. The queue, the
 * list of sent calls, the in-flight count and the stop flag are shared between threads and guarded
 * by mutex_, which is not held during an exchange. Failures come back as results with an error
 * text.
 */
#include "tests/server/LoopbackHttp.h"

#include <chrono>
#include <optional>

#include "platform/Engine.h"
#include "server/http/Beast.h"

namespace marbleth {

namespace {

struct Address {
  std::string host;
  unsigned short port = 80;
  std::string target = "/";
};

// "http://host[:port][/target]"; nothing for any other form.
std::optional<Address> ParseUrl(const std::string& url) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  const std::size_t start = scheme.size();
  const std::size_t end = url.find_first_of("/?", start);
  const std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
  Address address;
  if (end != std::string::npos) address.target = url.substr(end);
  if (address.target.front() == '?') address.target.insert(0, "/");

  std::string port;
  if (!authority.empty() && authority.front() == '[') {  // "[::1]:8080"
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    address.host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      port = authority.substr(close + 2);
    }
  } else {
    const std::size_t colon = authority.rfind(':');
    address.host = authority.substr(0, colon);
    if (colon != std::string::npos) port = authority.substr(colon + 1);
  }
  // Exchange accepts only IP addresses and looks up no names, so this one name is translated here.
  if (address.host == "localhost") address.host = "127.0.0.1";
  if (address.host.empty()) return std::nullopt;
  if (!port.empty()) {
    // Five digits at most keep stoi from overflowing; 99999 still gets through and is refused by
    // the range check below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) return std::nullopt;
    address.port = static_cast<unsigned short>(number);
  }
  return address;
}

HttpResult Failure(const std::string& error, bool timedOut = false) {
  HttpResult result;
  result.error = error;
  result.timedOut = timedOut;
  return result;
}

}  // namespace

// The thread may enter Work at once. That works because worker_ is the last member declared, so
// the mutex, queue and flags are already built.
LoopbackHttp::LoopbackHttp() : worker_([this] { Work(); }) {}

LoopbackHttp::~LoopbackHttp() {
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing the flag and going
    // to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void LoopbackHttp::Send(const HttpCall& request, Callback onDone) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back(request);
    queue_.emplace_back(request, std::move(onDone));
    ++inFlight_;
  }
  wake_.notify_one();
}

std::vector<HttpCall> LoopbackHttp::Sent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

std::size_t LoopbackHttp::InFlight() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return inFlight_;
}

void LoopbackHttp::Work() {
  for (;;) {
    std::pair<HttpCall, Callback> call;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Tested before the queue is touched, so stopping drops whatever is still waiting.
      if (stopping_) return;
      call = std::move(queue_.front());
      queue_.pop_front();
    }
    HttpResult result = Exchange(call.first);
    Engine::Get().Post([onDone = std::move(call.second), result = std::move(result)] {
      if (onDone) onDone(result);
    });
    // Counted down only after the post: once InFlight is 0, every result is with the engine,
    // though its callback may not have run yet.
    std::lock_guard<std::mutex> lock(mutex_);
    --inFlight_;
  }
}

HttpResult LoopbackHttp::Exchange(const HttpCall& request) {
  const std::optional<Address> address = ParseUrl(request.url);
  if (!address) return Failure("not an http:// URL with an IP address: " + request.url);

  beast::error_code ec;
  const net::ip::address ip = net::ip::make_address(address->host, ec);
  if (ec) return Failure("not an IP address: " + address->host);

  http::request<http::string_body> message;
  message.method_string(request.method);
  message.target(address->target);
  message.version(11);
  message.set(http::field::host, address->host + ":" + std::to_string(address->port));
  message.set(http::field::connection, "close");
  // set replaces a field of the same name, so a caller's header overrides the Host and Connection
  // values above.
  for (const auto& [name, value] : request.headers) message.set(name, value);
  message.body() = request.body;
  // An empty POST still gets "Content-Length: 0"; a GET without a body gets no length field.
  if (!request.body.empty() || request.method != "GET") message.prepare_payload();

  // Asynchronous steps, because the stream's deadline covers only those:
  // a server that takes the connection and never answers still times out.
  net::io_context io;
  beast::tcp_stream stream(io);
  const auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(request.timeoutSeconds));
  // Set once for connecting, writing and reading together; setting it again in each step would
  // give each step the full time.
  stream.expires_after(timeout);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(std::uint64_t{64} * 1024 * 1024);
  // A HEAD reply may announce a length but carries no body, and the parser would otherwise wait
  // for those bytes.
  if (request.method == "HEAD") parser.skip(true);
  stream.async_connect(tcp::endpoint(ip, address->port), [&](beast::error_code connected) {
    if ((ec = connected)) return;
    http::async_write(stream, message, [&](beast::error_code written, std::size_t) {
      if ((ec = written)) return;
      http::async_read(stream, buffer, parser,
                       [&](beast::error_code read, std::size_t) { ec = read; });
    });
  });
  // Returns once the last handler has run, so the locals that the handlers hold by reference stay
  // alive long enough.
  io.run();
  if (ec) return Failure(ec.message(), ec == beast::error::timeout);

  HttpResult result;
  result.status = static_cast<int>(parser.get().result_int());
  result.body = std::move(parser.get().body());
  return result;
}

}  // namespace marbleth
