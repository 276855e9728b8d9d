/*
 * Delivers the link that opened the page and has the service shorten links. MakeShortLink pulls
 * the udid out of the long address, posts it as JSON and joins the returned path to the service
 * base. Failures reach the callback as false with an empty string.
 */
#include "platform/web/WebShortLinks.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Platform.h"
#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

// The value of the "udid" query key, up to the next "&" or "#".
std::string UdidOf(const std::string& url) {
  const std::string key = "udid=";
  // Steps from "?" to each "&", so the key must start a parameter: "?a=1&udid=7#x" gives "7",
  // while "?xudid=7" gives nothing.
  size_t at = url.find('?');
  while (at != std::string::npos) {
    ++at;
    if (url.compare(at, key.size(), key) == 0) {
      const size_t start = at + key.size();
      const size_t end = url.find_first_of("&#", start);
      return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    at = url.find('&', at);
  }
  return {};
}

// Trailing slashes are cut because the paths appended to it start with one.
std::string ServiceBase() {
  IDevice* device = Platform::Get().device;
  std::string base = device ? device->ServiceBaseUrl() : "";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// Deferred, so the callback does not run inside MakeShortLink.
void Fail(IShortLinks::LinkCallback onDone) {
  WebCallbacks::Later([onDone = std::move(onDone)] {
    if (onDone) onDone(false, "");
  });
}

}  // namespace

void WebShortLinks::Initialize(OpenedCallback onLinkOpened) {
  char* text = mb_js_opening_link();
  std::string url = text ? text : "";
  std::free(text);
  if (url.empty()) return;
  // Forgotten even when there is no callback to receive it.
  mb_js_forget_opening_link();
  if (!onLinkOpened) return;
  WebCallbacks::Later([onLinkOpened = std::move(onLinkOpened), url] { onLinkOpened(url); });
}

void WebShortLinks::MakeShortLink(const std::string& longUrl, LinkCallback onDone) {
  const std::string udid = UdidOf(longUrl);
  IHttp* http = Platform::Get().http;
  if (udid.empty() || !http) {
    Fail(std::move(onDone));
    return;
  }
  HttpCall request;
  request.method = "POST";
  request.url = ServiceBase() + kLinksPath;
  request.body = nlohmann::json{{"udid", udid}}.dump();
  request.headers["Content-Type"] = "application/json";
  request.timeoutSeconds = kTimeoutSeconds;
  http->Send(request, [onDone = std::move(onDone)](const HttpResult& response) {
    std::string path;
    if (response.Ok()) {
      // With exceptions off, malformed JSON yields a discarded value, which is not an object, so
      // path stays empty.
      const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
      if (answer.is_object() && answer.contains("path") && answer["path"].is_string()) {
        path = answer["path"].get<std::string>();
      }
    }
    // The path must start with "/" to join the base: "/l/ab" succeeds, "l/ab" fails.
    const bool ok = !path.empty() && path.front() == '/';
    if (onDone) onDone(ok, ok ? ServiceBase() + path : "");
  });
}

}  // namespace marbleth
