#pragma once
#include <string>

namespace marbleth {

// The load programs' HTTP/1.1 client on loopback: raw sockets (no library
// between the program and the server's figures), replies framed by
// Content-Length as the server sends them.
//
// The static helpers work on any socket (ServerLoad also holds idle and
// attacking connections); an instance is one kept-alive connection that
// sends whole requests and reads their replies.
class LoadClient {
 public:
  // A TCP connection to 127.0.0.1:port with TCP_NODELAY and send/receive
  // time-outs of `timeoutSeconds`; -1 when it cannot be opened.
  static int Connect(int port, int timeoutSeconds = 5);
  // False when the peer no longer takes bytes.
  static bool SendAll(int fd, const std::string& bytes);
  // Reads one reply (head plus Content-Length bytes); `pending` keeps bytes
  // that belong to the next one. Returns the status, or 0 on failure;
  // `serverCloses` tells whether the reply said "Connection: close".
  static int ReadReply(int fd, std::string& pending, bool& serverCloses);

  explicit LoadClient(int port, int timeoutSeconds = 5);
  ~LoadClient();
  LoadClient(const LoadClient&) = delete;
  LoadClient& operator=(const LoadClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // Sends one whole request and reads its reply; the reply's status, or 0.
  // A kept connection the server has closed meanwhile is opened again and
  // the request sent once more.
  int Exchange(const std::string& request);
  // The body of the last reply Exchange read.
  const std::string& LastBody() const { return body_; }

 private:
  void Open();
  void Close();

  int port_;
  int timeoutSeconds_;
  int fd_ = -1;
  std::string pending_;
  std::string body_;
};

}  // namespace marbleth
