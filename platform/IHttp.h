#pragma once
#include <functional>
#include <map>
#include <string>

namespace marbleth {

// The outcome of one HttpCall. (The client's types are named apart from the
// server's HttpRequest/HttpResponse so one binary can link both.)
struct HttpResult {
  // 0 when the request did not reach a server (no network, time-out, refused).
  int status = 0;
  std::string body;
  bool timedOut = false;
  std::string error;
  bool Ok() const { return status >= 200 && status < 300; }
};

// One request for IHttp::Send.
struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::string body;
  std::map<std::string, std::string> headers;
  double timeoutSeconds = 10.0;
};

// HTTP client. The callback always runs on the main thread, during a later
// frame (never inside Send), exactly once.
class IHttp {
 public:
  using Callback = std::function<void(const HttpResult&)>;
  virtual ~IHttp() = default;
  virtual void Send(const HttpCall& request, Callback onDone) = 0;

  void Get(const std::string& url, double timeoutSeconds, Callback onDone) {
    HttpCall r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    Send(r, std::move(onDone));
  }
  void Post(const std::string& url, const std::string& body, const std::string& contentType,
            double timeoutSeconds, Callback onDone) {
    HttpCall r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.headers["Content-Type"] = contentType;
    r.timeoutSeconds = timeoutSeconds;
    Send(r, std::move(onDone));
  }
};

}  // namespace marbleth
