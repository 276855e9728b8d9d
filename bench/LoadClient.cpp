/*
 * Sends HTTP requests to a loopback port over one keep-alive TCP connection and reads back each
 * status and body. Exchange drives the rest: it opens the socket when there is none, sends the
 * whole request, then parses one reply from a byte buffer that outlives the call. Connect, SendAll
 * and ReadReply do the same steps on a descriptor and buffer the caller keeps. A status of 0 means
 * that no full reply came.
 */
#include "bench/LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace marbleth {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Reads one reply into `body`; see ReadReply.
int ReadOne(int fd, std::string& pending, bool& serverCloses, std::string* body) {
  char buffer[16384];
  for (;;) {
    const std::size_t headEnd = pending.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      const std::string head = Lower(pending.substr(0, headEnd));
      std::size_t length = 0;
      if (auto at = head.find("content-length:"); at != std::string::npos) {
        // The name with its colon is 15 characters, and strtoul skips the space after it. Without
        // this header the body counts as empty.
        length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
      }
      serverCloses = head.find("connection: close") != std::string::npos;
      if (pending.size() >= headEnd + 4 + length) {
        // The status starts at offset 9: "HTTP/1.1 " fills 0 to 8, so "HTTP/1.1 200 OK" gives 200.
        const int status = std::atoi(pending.c_str() + 9);
        if (body) body->assign(pending, headEnd + 4, length);
        // Bytes past this reply stay for the next call.
        pending.erase(0, headEnd + 4 + length);
        return status;
      }
    }
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // The peer closing, an error and the receive timeout all end here.
    if (n <= 0) return 0;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int LoadClient::Connect(int port, int timeoutSeconds) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval timeout{timeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool LoadClient::SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would by default
    // end the process.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

int LoadClient::ReadReply(int fd, std::string& pending, bool& serverCloses) {
  return ReadOne(fd, pending, serverCloses, nullptr);
}

LoadClient::LoadClient(int port, int timeoutSeconds)
    : port_(port), timeoutSeconds_(timeoutSeconds) {
  Open();
}

LoadClient::~LoadClient() {
  Close();
}

void LoadClient::Open() {
  fd_ = Connect(port_, timeoutSeconds_);
  // Leftovers from the old connection would otherwise be parsed as the start of the next reply.
  pending_.clear();
}

void LoadClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int LoadClient::Exchange(const std::string& request) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A socket opened by the constructor counts as reused too, so its first failure also gets a
    // second attempt on a new connection.
    const bool reused = fd_ >= 0;
    if (!reused) Open();
    bool closes = false;
    const int status =
        fd_ >= 0 && SendAll(fd_, request) ? ReadOne(fd_, pending_, closes, &body_) : 0;
    if (status > 0) {
      if (closes) Close();
      return status;
    }
    Close();
    if (!reused) break;  // a fresh connection failed: the server is not there
  }
  return 0;
}

}  // namespace marbleth
