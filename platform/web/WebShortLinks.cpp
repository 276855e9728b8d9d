#include "platform/web/WebShortLinks.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

void WebShortLinks::Initialize(OpenedCallback onLinkOpened) {
  char* text = mb_js_opening_link();
  std::string url = text ? text : "";
  std::free(text);
  if (url.empty() || !onLinkOpened) return;
  WebCallbacks::Later([onLinkOpened = std::move(onLinkOpened), url] { onLinkOpened(url); });
}

void WebShortLinks::MakeShortLink(const std::string& longUrl, LinkCallback onDone) {
  WebCallbacks::Later([onDone = std::move(onDone), longUrl] {
    if (onDone) onDone(!longUrl.empty(), longUrl);
  });
}

}  // namespace marbleth
