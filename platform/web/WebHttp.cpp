#include "platform/web/WebHttp.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/web/WebCallbacks.h"

namespace marbleth {

namespace {

int g_nextRequest = 1;

// clang-format off
// Runs one fetch and reports through Module._mb_http_done(id, status,
// timedOut, body, bodyLength, error). Status 0 means no answer from a server.
EM_JS(void, mb_js_http_send,
      (int id, const char* method, const char* url, const char* body, int bodyLength,
       const char* headersJson, double timeoutMs),
      {
        const verb = UTF8ToString(method);
        const init = {method: verb, headers: JSON.parse(UTF8ToString(headersJson))};
        if (verb !== "GET" && verb !== "HEAD") init.body = HEAPU8.slice(body, body + bodyLength);
        const controller = new AbortController();
        init.signal = controller.signal;
        let timedOut = false;
        const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
        const finish = (status, bytes, error) => {
          clearTimeout(timer);
          const bodyPtr = _malloc(bytes.length + 1);
          HEAPU8.set(bytes, bodyPtr);
          const errorLength = lengthBytesUTF8(error) + 1;
          const errorPtr = _malloc(errorLength);
          stringToUTF8(error, errorPtr, errorLength);
          try {
            Module._mb_http_done(id, status, timedOut ? 1 : 0, bodyPtr, bytes.length, errorPtr);
          } finally {
            _free(bodyPtr);
            _free(errorPtr);
          }
        };
        fetch(UTF8ToString(url), init)
            .then((response) => response.arrayBuffer().then(
                      (buffer) => finish(response.status, new Uint8Array(buffer), "")))
            .catch((error) => finish(0, new Uint8Array(0),
                                     timedOut ? "timed out" : String(error && error.message || error)));
      });
// clang-format on

}  // namespace

std::map<int, IHttp::Callback>& WebHttp::Pending() {
  static std::map<int, Callback> pending;
  return pending;
}

void WebHttp::Send(const HttpRequest& request, Callback onDone) {
  const int id = g_nextRequest++;
  Pending()[id] = std::move(onDone);
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  const double timeoutMs = request.timeoutSeconds > 0 ? request.timeoutSeconds * 1000.0 : 1e9;
  mb_js_http_send(id, request.method.c_str(), request.url.c_str(), request.body.data(),
                  static_cast<int>(request.body.size()), headers.dump().c_str(), timeoutMs);
}

void WebHttp::Finished(int id, HttpResponse response) {
  auto it = Pending().find(id);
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
  marbleth::HttpResponse response;
  response.status = status;
  response.timedOut = timedOut != 0;
  response.body.assign(body, static_cast<size_t>(bodyLength));
  response.error = error ? error : "";
  marbleth::WebHttp::Finished(id, std::move(response));
}
