/*
 * Numbers requests and matches the page's answers to their callbacks. Send parks the callback in
 * Pending under a new id and starts the fetch; the page reports the end with that id to
 * mb_http_done, and Finished takes the callback out and queues it.
 */
#include "platform/web/WebHttp.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

int g_nextRequest = 1;

}  // namespace

std::map<int, IHttp::Callback>& WebHttp::Pending() {
  static std::map<int, Callback> pending;
  return pending;
}

void WebHttp::Send(const HttpCall& request, Callback onDone) {
  const int id = g_nextRequest++;
  // Parked before the page is called, so even an immediate answer would find its callback.
  Pending()[id] = std::move(onDone);
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  // Seconds become milliseconds (10 gives 10000); zero or less becomes 1e9 ms, over eleven days,
  // in effect no time-out.
  const double timeoutMs = request.timeoutSeconds > 0 ? request.timeoutSeconds * 1000.0 : 1e9;
  mb_js_http_send(id, request.method.c_str(), request.url.c_str(), request.body.data(),
                  static_cast<int>(request.body.size()), headers.dump().c_str(), timeoutMs);
}

void WebHttp::Finished(int id, HttpResult response) {
  auto it = Pending().find(id);
  // An id that is unknown or already answered is ignored.
  if (it == Pending().end()) return;
  Callback callback = std::move(it->second);
  Pending().erase(it);
  WebCallbacks::Later([callback = std::move(callback), response = std::move(response)] {
    if (callback) callback(response);
  });
}

}  // namespace marbleth

extern "C" EMSCRIPTEN_KEEPALIVE void mb_http_done(int id, int status, int timedOut,
                                                  const char* body, int bodyLength,
                                                  const char* error) {
  marbleth::HttpResult response;
  response.status = status;
  response.timedOut = timedOut != 0;
  // Copied by length, so zero bytes in the body survive.
  response.body.assign(body, static_cast<size_t>(bodyLength));
  response.error = error ? error : "";
  marbleth::WebHttp::Finished(id, std::move(response));
}
