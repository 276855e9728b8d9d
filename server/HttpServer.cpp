#include "server/HttpServer.h"

#include <malloc.h>

#include <thread>
#include <vector>

#include "server/RouteModules.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/http/Beast.h"
#include "server/http/Connection.h"
#include "server/http/ConnectionEnv.h"
#include "server/http/Responder.h"
#include "server/http/StreamConnection.h"

namespace marbleth {

namespace {

// The kernel caps this at net.core.somaxconn.
constexpr int kListenBacklog = 4096;
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);
constexpr auto kTrimInterval = std::chrono::seconds(5);
// Connections closed since the last look that make giving memory back to
// the system worth it.
constexpr int kTrimAfterClosed = 256;

const std::string kBusyReply =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Content-Type: application/json\r\n"
    "Content-Length: 31\r\n"
    "Retry-After: 1\r\n"
    "Connection: close\r\n"
    "\r\n"
    "{\"error\":\"service unavailable\"}";

Routes BuildRoutes(const ServerContext& context, const HttpServer::RouteSetup& extraRoutes) {
  Routes routes;
  RegisterServerRoutes(routes, context);
  if (extraRoutes) extraRoutes(routes);
  return routes;
}

}  // namespace

struct HttpServer::Impl {
  Impl(const ServerContext& context, LogSink log, const RouteSetup& extraRoutes)
      : settings(context.settings),
        responder(BuildRoutes(context, extraRoutes), StaticFiles(settings.webDir),
                  settings.maxBodyBytes, std::move(log), SecurityHeaders(settings.frameAncestors)),
        workers(static_cast<std::size_t>(settings.workerThreads)),
        proxies(settings.trustedProxies),
        env{settings, responder, workers, open, proxies, openStreams, {}, {}},
        contexts(MakeContexts(settings.NetworkThreadCount())),
        acceptor(acceptContext),
        acceptRetry(acceptContext),
        trimTimer(acceptContext) {
    for (auto& context : contexts) keepRunning.emplace_back(context->get_executor());
  }

  ~Impl() {
    Stop();
    // Handlers still running post their replies to the stopped loop; wait
    // for them before the loop and its sockets go.
    workers.join();
    DetachStreams();
  }

  int Bind();
  bool Listen();
  void Stop();
  void Accept();
  void OnAccepted(tcp::socket socket, net::io_context& loop);
  void ScheduleTrim();
  void DetachStreams();

  // One loop per network thread, each running its connections alone: no
  // hand-offs or wake-ups between threads for a request.
  static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int count) {
    std::vector<std::unique_ptr<net::io_context>> made;
    for (int i = 0; i < count; ++i) made.push_back(std::make_unique<net::io_context>(1));
    return made;
  }

  const ServerSettings settings;
  Responder responder;
  std::atomic<int> open{0};
  net::thread_pool workers;
  const TrustedProxies proxies;
  std::atomic<int> openStreams{0};
  ConnectionEnv env;
  std::vector<std::unique_ptr<net::io_context>> contexts;
  std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
  // The accept loop and the server's own timers, on the thread that calls
  // Listen.
  net::io_context acceptContext{1};
  std::size_t nextContext = 0;
  tcp::acceptor acceptor;
  net::steady_timer acceptRetry;
  net::steady_timer trimTimer;
  // Most connections open at once since the last trim.
  std::atomic<int> peakOpen{0};

  std::mutex stateMutex;
  bool stopRequested = false;
  int port = -1;
  std::string bindError;
};

int HttpServer::Impl::Bind() {
  beast::error_code ec;
  tcp::resolver resolver(acceptContext);
  auto endpoints = resolver.resolve(settings.host, std::to_string(settings.port),
                                    tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || endpoints.empty()) {
    bindError = "cannot resolve \"" + settings.host + "\"";
    return port = -1;
  }
  tcp::endpoint endpoint = endpoints.begin()->endpoint();
  acceptor.open(endpoint.protocol(), ec);
  // Address reuse only lets a restart bind while old connections linger in
  // TIME_WAIT; on Linux it never lets two servers listen on one port (that
  // would take SO_REUSEPORT, which is not set).
  if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(kListenBacklog, ec);
  if (ec) {
    bindError = ec == net::error::address_in_use
                    ? "the port is already in use (is another server running?)"
                    : ec.message();
    beast::error_code ignored;
    acceptor.close(ignored);
    return port = -1;
  }
  port = acceptor.local_endpoint().port();
  return port;
}

bool HttpServer::Impl::Listen() {
  {
    std::lock_guard<std::mutex> lock(stateMutex);
    if (stopRequested) return true;
  }
  if (!acceptor.is_open()) return false;
  Accept();
  ScheduleTrim();
  auto run = [](net::io_context& context) {
    for (;;) {
      try {
        context.run();
        return;
      } catch (const std::exception&) {
        // A failed step ends its connection only; the loop goes on.
      }
    }
  };
  std::vector<std::thread> threads;
  for (auto& context : contexts) {
    threads.emplace_back([&run, &context] { run(*context); });
  }
  run(acceptContext);
  for (auto& thread : threads) thread.join();
  return true;
}

void HttpServer::Impl::Stop() {
  {
    std::lock_guard<std::mutex> lock(stateMutex);
    stopRequested = true;
  }
  acceptContext.stop();
  for (auto& context : contexts) context->stop();
}

void HttpServer::Impl::Accept() {
  // Connections are dealt to the loops in turn.
  net::io_context& next = *contexts[nextContext++ % contexts.size()];
  acceptor.async_accept(next, [this, &next](const beast::error_code& ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted) return;
    if (ec) {
      // Out of file descriptors, say: pause instead of
      // spinning on the same error.
      acceptRetry.expires_after(kAcceptRetry);
      acceptRetry.async_wait([this](const beast::error_code& waitError) {
        if (!waitError) Accept();
      });
      return;
    }
    OnAccepted(std::move(socket), next);
    Accept();
  });
}

void HttpServer::Impl::OnAccepted(tcp::socket socket, net::io_context& loop) {
  beast::error_code ignored;
  // Replies are small single writes: without this each one on a reused
  // connection waits for the peer's delayed ACK.
  socket.set_option(tcp::no_delay(true), ignored);
  const int opened = open.fetch_add(1) + 1;
  if (opened > peakOpen.load()) peakOpen.store(opened);
  if (opened > settings.maxConnections) {
    open.fetch_sub(1);
    // Refused at once, without a connection object: one write into the
    // empty send buffer, then close.
    socket.non_blocking(true, ignored);
    socket.write_some(net::buffer(kBusyReply), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    return;
  }
  // Built on its own loop's thread, so the connection's memory comes from
  // that thread's heap and not between the long-lived socket records the
  // accept thread leaves, which would keep the freed pages from going back
  // to the system.
  net::post(loop, [this, socket = std::move(socket), slot = ConnectionSlot(&open)]() mutable {
    std::make_shared<Connection>(std::move(socket), env, std::move(slot))->Start();
  });
}

void HttpServer::Impl::ScheduleTrim() {
  trimTimer.expires_after(kTrimInterval);
  trimTimer.async_wait([this](const beast::error_code& ec) {
    if (ec) return;
    // After a crowd leaves, hand its buffers back to the system instead of
    // keeping the peak for good.
    int now = open.load();
    if (peakOpen.load() - now >= kTrimAfterClosed) {
      malloc_trim(0);
      peakOpen.store(now);
    }
    ScheduleTrim();
  });
}

void HttpServer::Impl::DetachStreams() {
  std::lock_guard<std::mutex> lock(env.streamsMutex);
  for (auto& weak : env.streams) {
    if (auto stream = weak.lock()) stream->Detach();
  }
  env.streams.clear();
}

HttpServer::HttpServer(const ServerContext& context, LogSink log, const RouteSetup& extraRoutes)
    : impl_(std::make_unique<Impl>(context, std::move(log), extraRoutes)) {}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
  return impl_->Bind();
}

const std::string& HttpServer::BindError() const {
  return impl_->bindError;
}

bool HttpServer::Listen() {
  return impl_->Listen();
}

void HttpServer::Stop() {
  impl_->Stop();
}

int HttpServer::Port() const {
  return impl_->port;
}

int HttpServer::OpenConnections() const {
  return impl_->open.load();
}

}  // namespace marbleth
