/*
 * Starts an HTTP request and returns at once with a shared record that the answer later fills in.
 */
#include "online/HttpWait.h"

#include "platform/Platform.h"

namespace marbleth {

namespace {

std::shared_ptr<HttpWait> Send(const HttpCall& request) {
  auto pending = std::make_shared<HttpWait>();
  IHttp* http = Platform::Get().http;
  if (!http) {
    pending->response.error = "no HTTP service";
    pending->done = true;
    return pending;
  }
  // The callback owns a share of the record, so a late answer still has somewhere to go. The
  // response is stored before done is set, because waiters read it once done is true.
  http->Send(request, [pending](const HttpResult& response) {
    pending->response = response;
    pending->done = true;
  });
  return pending;
}

}  // namespace

std::shared_ptr<HttpWait> HttpWait::Get(const std::string& url, double timeoutSeconds) {
  HttpCall request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  return Send(request);
}

std::shared_ptr<HttpWait> HttpWait::Get(const std::string& url) {
  HttpCall request;
  request.url = url;
  return Send(request);
}

}  // namespace marbleth
