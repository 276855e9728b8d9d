// Load and attack client for marbleth-server (or any server answering
// GET /get_time on loopback). Not a Google Benchmark: bench/server-load.sh
// starts the server and runs the scenarios below one by one.
//
//   ServerLoad --port P [--pid PID] SCENARIO [options]
//
// Scenarios:
//   latency   --clients N --seconds S [--idle N] [--slow N]
//             N keep-alive clients ask GET /get_time in a loop and report
//             requests/s and latency percentiles, while --idle connections
//             sit silent and --slow clients send one header line every 2 s
//             (both reconnect whenever the server drops them).
//   chunked   [--attackers N]  each sends a 256 MiB chunked body to a path
//             with no such route.
//   headers   [--attackers N]  each sends endless 8 KB header lines.
//   pipeline  50 pipelined requests on one connection; counts the answers.
//   accept    [--connections N]  N quick connections (one request each)
//             from 16 threads; counts failures and the kernel's
//             accept-queue overflows.
//   streams   [--connections N] [--clients N] [--seconds S]  registers one
//             device for push, then opens N event streams with its one
//             token from 16 threads, holding every one the server leaves
//             open, while N clients call GET /get_time each on a fresh
//             connection (every 10 ms); reports the streams' answers and
//             the clients' latency percentiles and failures.
// With --pid, the server's resident memory (VmRSS) is reported before, at
// the peak during and 7 s after the scenario.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/LoadClient.h"

namespace {

using marbleth::LoadClient;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Options {
  int port = 0;
  int pid = 0;
  std::string scenario;
  int clients = 50;
  int seconds = 10;
  int idle = 0;
  int slow = 0;
  int attackers = 10;
  int connections = 10000;
};

long ResidentKb(int pid) {
  if (pid <= 0) return -1;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

long ListenOverflows() {
  std::ifstream netstat("/proc/net/netstat");
  std::string names, values;
  while (std::getline(netstat, names) && std::getline(netstat, values)) {
    if (names.rfind("TcpExt:", 0) != 0) continue;
    std::istringstream n(names), v(values);
    std::string name, value;
    while (n >> name && v >> value) {
      if (name == "ListenOverflows") return std::atol(value.c_str());
    }
  }
  return -1;
}

// Samples the server's memory while a scenario runs.
class MemoryWatch {
 public:
  explicit MemoryWatch(int pid) : pid_(pid), before_(ResidentKb(pid)) {
    if (pid_ > 0) sampler_ = std::thread([this] { Sample(); });
  }
  ~MemoryWatch() { Finish(); }

  void Finish() {
    if (!sampler_.joinable()) return;
    done_ = true;
    sampler_.join();
    // Give the server time to close what is left and return its memory.
    std::this_thread::sleep_for(std::chrono::seconds(7));
    std::printf("memory: before %ld KB, peak %ld KB, 7 s after %ld KB\n", before_, peak_.load(),
                ResidentKb(pid_));
  }

 private:
  void Sample() {
    while (!done_) {
      peak_ = std::max(peak_.load(), ResidentKb(pid_));
      std::this_thread::sleep_for(milliseconds(50));
    }
  }

  int pid_;
  long before_;
  std::atomic<long> peak_{0};
  std::atomic<bool> done_{false};
  std::thread sampler_;
};

// Connections that only sit there (idle) or trickle a head (slow), opened
// again whenever the server drops them.
class Crowd {
 public:
  // A server that cannot keep up gets 30 s to take the crowd; connections
  // it did not take by then count as not opened.
  Crowd(int port, int idle, int slow) : port_(port) {
    auto start = Clock::now();
    auto giveUp = start + std::chrono::seconds(30);
    for (int i = 0; i < idle; ++i)
      idle_.push_back(Clock::now() < giveUp ? LoadClient::Connect(port_, 1) : -1);
    for (int i = 0; i < slow; ++i) slow_.push_back(Clock::now() < giveUp ? OpenSlow() : -1);
    setUp_ = std::chrono::duration<double>(Clock::now() - start).count();
    for (int fd : idle_) opened_ += fd >= 0 ? 1 : 0;
    for (int fd : slow_) opened_ += fd >= 0 ? 1 : 0;
    worker_ = std::thread([this] { Run(); });
  }
  ~Crowd() {
    done_ = true;
    worker_.join();
    for (int fd : idle_) close(fd);
    for (int fd : slow_) close(fd);
  }
  int Reopened() const { return reopened_; }
  int Opened() const { return opened_; }
  double SetUpSeconds() const { return setUp_; }

 private:
  int OpenSlow() {
    int fd = LoadClient::Connect(port_, 1);
    if (fd >= 0) LoadClient::SendAll(fd, "GET /get_time HTTP/1.1\r\nHost: x\r\n");
    return fd;
  }

  void Reopen(std::vector<int>& fds, bool slow) {
    std::vector<pollfd> polls;
    for (int fd : fds) polls.push_back({fd, POLLIN | POLLRDHUP, 0});
    if (poll(polls.data(), polls.size(), 0) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i] >= 0 && polls[i].revents == 0) continue;
      if (fds[i] >= 0) close(fds[i]);
      fds[i] = slow ? OpenSlow() : LoadClient::Connect(port_, 1);
      ++reopened_;
    }
  }

  void Run() {
    auto nextLine = Clock::now() + std::chrono::seconds(2);
    int line = 0;
    while (!done_) {
      Reopen(idle_, false);
      Reopen(slow_, true);
      if (Clock::now() >= nextLine) {
        std::string header = "X-Slow-" + std::to_string(line++) + ": y\r\n";
        for (int fd : slow_) {
          if (fd >= 0) send(fd, header.data(), header.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        nextLine += std::chrono::seconds(2);
      }
      std::this_thread::sleep_for(milliseconds(100));
    }
  }

  int port_;
  std::vector<int> idle_;
  std::vector<int> slow_;
  std::atomic<int> reopened_{0};
  int opened_ = 0;
  double setUp_ = 0;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

void Latency(const Options& options) {
  std::printf("holding %d idle and %d slow-header connections...\n", options.idle, options.slow);
  std::fflush(stdout);
  // Declared first so it reports after the crowd has left.
  MemoryWatch memory(options.pid);
  Crowd crowd(options.port, options.idle, options.slow);
  std::printf("crowd: %d of %d connections open after %.1f s\n", crowd.Opened(),
              options.idle + options.slow, crowd.SetUpSeconds());
  std::fflush(stdout);

  std::mutex mutex;
  std::vector<double> latencies;
  std::atomic<long> failures{0};
  const std::string request = "GET /get_time HTTP/1.1\r\nHost: x\r\n\r\n";
  auto end = Clock::now() + std::chrono::seconds(options.seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < options.clients; ++c) {
    clients.emplace_back([&] {
      std::vector<double> mine;
      int fd = -1;
      std::string pending;
      while (Clock::now() < end) {
        auto start = Clock::now();
        if (fd < 0) {
          fd = LoadClient::Connect(options.port);
          pending.clear();
        }
        bool closes = false;
        int status = fd >= 0 && LoadClient::SendAll(fd, request)
                         ? LoadClient::ReadReply(fd, pending, closes)
                         : 0;
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (status == 200) {
          mine.push_back(ms);
        } else {
          ++failures;
        }
        if (status != 200 || closes) {
          if (fd >= 0) close(fd);
          fd = -1;
        }
      }
      if (fd >= 0) close(fd);
      std::lock_guard<std::mutex> lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (auto& client : clients) client.join();
  std::sort(latencies.begin(), latencies.end());
  auto at = [&](double q) {
    return latencies.empty() ? 0.0
                             : latencies[static_cast<std::size_t>(q * (latencies.size() - 1))];
  };
  std::printf(
      "latency: %d clients, %d s: %zu answers (%.0f/s), %ld failed or timed out; "
      "p50 %.2f ms, p99 %.2f ms, max %.2f ms; crowd reconnects %d\n",
      options.clients, options.seconds, latencies.size(),
      static_cast<double>(latencies.size()) / options.seconds, failures.load(), at(0.5), at(0.99),
      latencies.empty() ? 0.0 : latencies.back(), crowd.Reopened());
}

void Attack(const Options& options, bool chunked) {
  MemoryWatch memory(options.pid);
  std::atomic<long long> accepted{0};
  std::vector<std::thread> attackers;
  for (int a = 0; a < options.attackers; ++a) {
    attackers.emplace_back([&] {
      int fd = LoadClient::Connect(options.port);
      if (fd < 0) return;
      std::string piece;
      long long total = 0;
      const long long limit = chunked ? 256LL << 20 : 512LL << 20;
      if (chunked) {
        LoadClient::SendAll(
            fd, "POST /no/such/route HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
        piece = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
      } else {
        LoadClient::SendAll(fd, "GET /get_time HTTP/1.1\r\nHost: x\r\n");
        piece = "X-Filler: " + std::string(8 * 1024, 'f') + "\r\n";
      }
      while (total < limit && LoadClient::SendAll(fd, piece))
        total += static_cast<long long>(piece.size());
      accepted += total;
      close(fd);
    });
  }
  for (auto& attacker : attackers) attacker.join();
  std::printf("%s: %d attackers; the server took %lld KB in all before refusing\n",
              chunked ? "chunked body to no route" : "endless header lines", options.attackers,
              accepted.load() / 1024);
}

void Pipeline(const Options& options) {
  int fd = LoadClient::Connect(options.port);
  std::string batch;
  for (int i = 0; i < 49; ++i) batch += "GET /get_time HTTP/1.1\r\nHost: x\r\n\r\n";
  batch += "GET /get_time HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  LoadClient::SendAll(fd, batch);
  std::string pending;
  int answered = 0;
  bool closes = false;
  while (LoadClient::ReadReply(fd, pending, closes) == 200) ++answered;
  close(fd);
  std::printf("pipeline: 50 requests on one connection, %d answered\n", answered);
}

void Accept(const Options& options) {
  long before = ListenOverflows();
  std::atomic<int> failed{0};
  std::atomic<int> next{0};
  auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([&] {
      while (next++ < options.connections) {
        int fd = LoadClient::Connect(options.port, 3);
        bool closes = false;
        std::string pending;
        if (fd < 0 ||
            !LoadClient::SendAll(fd,
                                 "GET /probe HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") ||
            LoadClient::ReadReply(fd, pending, closes) != 200) {
          ++failed;
        }
        if (fd >= 0) close(fd);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "accept: %d quick connections in %.2f s, %d failed; accept-queue overflows %ld "
      "(system-wide counter)\n",
      options.connections, seconds, failed.load(), ListenOverflows() - before);
}

// The status of the reply that starts arriving on `fd` (its first line), or
// 0 when none comes before the socket's time-out.
int FirstStatus(int fd) {
  std::string head;
  char buffer[512];
  while (head.find("\r\n") == std::string::npos && head.size() < 4096) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return 0;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  return head.rfind("HTTP/1.", 0) == 0 && head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
}

std::string PushToken(int port) {
  LoadClient client(port);
  const std::string request =
      "POST /push/register HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
      "X-Marbleth-Device-Id: bench-stream-device\r\n"
      "X-Marbleth-Device-Secret: bench-stream-device-secret-0123456789\r\n\r\n";
  if (client.Exchange(request) != 200) return {};
  const std::string& body = client.LastBody();
  const auto start = body.find("\"token\":\"");
  if (start == std::string::npos) return {};
  return body.substr(start + 9, body.find('"', start + 9) - start - 9);
}

void Streams(const Options& options) {
  const std::string token = PushToken(options.port);
  if (token.empty()) {
    std::printf("streams: could not register a push device\n");
    return;
  }
  std::atomic<bool> attacking{true};
  std::atomic<int> next{0}, opened{0}, busy{0}, failed{0};
  std::mutex heldMutex;
  std::vector<int> held;
  const std::string request = "GET /push/stream?token=" + token +
                              " HTTP/1.1\r\nHost: x\r\nAccept: text/event-stream\r\n\r\n";
  std::vector<std::thread> attackers;
  const auto start = Clock::now();
  for (int t = 0; t < 16; ++t) {
    attackers.emplace_back([&] {
      while (next++ < options.connections) {
        int fd = LoadClient::Connect(options.port, 5);
        const int status = fd >= 0 && LoadClient::SendAll(fd, request) ? FirstStatus(fd) : 0;
        if (status == 200) {
          ++opened;
          std::lock_guard<std::mutex> lock(heldMutex);
          held.push_back(fd);
          continue;
        }
        ++(status == 503 ? busy : failed);
        if (fd >= 0) close(fd);
      }
    });
  }
  std::thread done([&] {
    for (auto& attacker : attackers) attacker.join();
    attacking = false;
  });

  std::mutex mutex;
  std::vector<double> latencies;
  std::atomic<long> failures{0};
  const auto minimumEnd = Clock::now() + std::chrono::seconds(options.seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < options.clients; ++c) {
    clients.emplace_back([&] {
      std::vector<double> mine;
      while (attacking || Clock::now() < minimumEnd) {
        const auto begin = Clock::now();
        int fd = LoadClient::Connect(options.port, 5);
        bool closes = false;
        std::string pending;
        const int status =
            fd >= 0 && LoadClient::SendAll(
                           fd, "GET /get_time HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                ? LoadClient::ReadReply(fd, pending, closes)
                : 0;
        if (fd >= 0) close(fd);
        if (status == 200) {
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        } else {
          ++failures;
        }
        std::this_thread::sleep_for(milliseconds(10));
      }
      std::lock_guard<std::mutex> lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  done.join();
  const double attackSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& client : clients) client.join();

  // Streams the server still holds open: the others it has closed.
  int stillOpen = 0;
  for (int fd : held) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    char byte = 0;
    const bool ended = poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0 &&
                       recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    stillOpen += ended ? 0 : 1;
    close(fd);
  }
  std::sort(latencies.begin(), latencies.end());
  auto at = [&](double q) {
    return latencies.empty() ? 0.0
                             : latencies[static_cast<std::size_t>(q * (latencies.size() - 1))];
  };
  std::printf(
      "streams: %d attempts with one token in %.1f s: %d opened, %d refused 503, %d failed; "
      "%d still open at the end\n"
      "get_time: %d clients on fresh connections: %zu answers, %ld failed; "
      "p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
      options.connections, attackSeconds, opened.load(), busy.load(), failed.load(), stillOpen,
      options.clients, latencies.size(), failures.load(), at(0.5), at(0.99),
      latencies.empty() ? 0.0 : latencies.back());
}

bool Parse(int argc, char** argv, Options& options) {
  std::map<std::string, int*> numbers{
      {"--port", &options.port},           {"--pid", &options.pid},
      {"--clients", &options.clients},     {"--seconds", &options.seconds},
      {"--idle", &options.idle},           {"--slow", &options.slow},
      {"--attackers", &options.attackers}, {"--connections", &options.connections},
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (auto it = numbers.find(arg); it != numbers.end() && i + 1 < argc) {
      *it->second = std::atoi(argv[++i]);
    } else if (arg.rfind("--", 0) != 0 && options.scenario.empty()) {
      options.scenario = arg;
    } else {
      std::fprintf(stderr, "ServerLoad: unknown argument %s\n", arg.c_str());
      return false;
    }
  }
  return options.port > 0 && !options.scenario.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: ServerLoad --port P [--pid PID] latency|chunked|headers|pipeline|accept|streams "
        "[--clients N] [--seconds S] [--idle N] [--slow N] [--attackers N] "
        "[--connections N]\n");
    return 2;
  }
  if (options.scenario == "latency") {
    Latency(options);
  } else if (options.scenario == "chunked" || options.scenario == "headers") {
    Attack(options, options.scenario == "chunked");
  } else if (options.scenario == "pipeline") {
    Pipeline(options);
  } else if (options.scenario == "accept") {
    Accept(options);
  } else if (options.scenario == "streams") {
    Streams(options);
  } else {
    std::fprintf(stderr, "ServerLoad: unknown scenario %s\n", options.scenario.c_str());
    return 2;
  }
  return 0;
}
