/*
 * Starts a real redis-server as a child process and looks after it until the tests end. Shared
 * finds the binary and constructs the server once; the constructor tries free ports through
 * TryStart, which forks, executes and waits for a PONG. A failed start goes through Stop before
 * the next port is tried. The process id and the port are the only state, and Flush opens a short
 * connection of its own each time.
 */
#include "tests/server/storage/RedisTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace marbleth {

namespace {

// A port the kernel has just handed out on loopback; another process could
// take it before redis-server binds it, hence the retries in the caller.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. If either
  // call fails, port stays 0, which the constructor takes as a failed attempt.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

redisContext* Connect(int port) {
  timeval timeout{1, 0};
  redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
  // hiredis can return a context that carries an error; it still has to be freed. Callers
  // therefore see either a usable context, which they must free, or null.
  if (context != nullptr && context->err != 0) {
    redisFree(context);
    return nullptr;
  }
  return context;
}

}  // namespace

RedisTestServer* RedisTestServer::Shared(std::string* why) {
  static std::unique_ptr<RedisTestServer> shared;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt so that a failure is remembered too. Otherwise every test would
    // repeat a start that can take five attempts of up to ten seconds each.
    tried = true;
    if (auto binary = FindBinary()) {
      try {
        shared = std::make_unique<RedisTestServer>(*binary);
      } catch (const std::exception& e) {
        failure = e.what();
      }
    } else {
      failure =
          "redis-server is not on PATH, so the Redis half is skipped "
          "(scripts/install-deps installs it)";
    }
  }
  if (!shared && why != nullptr) *why = failure;
  return shared.get();
}

std::optional<std::string> RedisTestServer::FindBinary() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / "redis-server";
    // The first executable match wins, in PATH order, as in a shell.
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

RedisTestServer::RedisTestServer(const std::string& binary) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    int port = FreeLoopbackPort();
    if (port != 0 && TryStart(binary, port)) return;
  }
  throw std::runtime_error("redis-server (" + binary + ") did not start on a loopback port");
}

RedisTestServer::~RedisTestServer() {
  Stop();
}

std::string RedisTestServer::Address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

bool RedisTestServer::TryStart(const std::string& binary, int port) {
  std::vector<std::string> args{
      binary,         "--port", std::to_string(port), "--bind", "127.0.0.1",  "--save",  "",
      "--appendonly", "no",     "--daemonize",        "no",     "--loglevel", "warning", "--dir",
      "/tmp"};
  // These pointers lead into args, which must stay unchanged until execv. The array is built
  // before the fork because the child must not allocate memory.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent id reveals that.
    if (getppid() != parent) _exit(127);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // Both fields must be set before WaitForPing, which polls this child on this port.
  pid_ = child;
  port_ = port;
  if (WaitForPing()) return true;
  Stop();
  return false;
}

bool RedisTestServer::WaitForPing() const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Without this check a child that failed to bind would cost the full ten seconds.
    if (waitpid(pid_, &status, WNOHANG) == pid_) return false;  // exited (port taken?)
    if (redisContext* context = Connect(port_)) {
      auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
      bool pong = reply != nullptr && reply->type == REDIS_REPLY_STATUS &&
                  std::string(reply->str, reply->len) == "PONG";
      if (reply != nullptr) freeReplyObject(reply);
      redisFree(context);
      // An answer other than PONG, such as an error while the server is still loading, leads to
      // another try after ten milliseconds.
      if (pong) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void RedisTestServer::Flush() const {
  redisContext* context = Connect(port_);
  if (context == nullptr) throw std::runtime_error("redis test server is gone");
  auto* reply = static_cast<redisReply*>(redisCommand(context, "FLUSHALL"));
  if (reply != nullptr) freeReplyObject(reply);
  redisFree(context);
  if (reply == nullptr) throw std::runtime_error("redis test server did not flush");
}

void RedisTestServer::Stop() {
  // Makes a second call harmless: pid_ is -1 before a start and again after a stop.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waits for the exit and reaps the child, so no zombie is left behind.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace marbleth
