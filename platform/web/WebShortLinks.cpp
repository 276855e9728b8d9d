#include "platform/web/WebShortLinks.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/web/WebCallbacks.h"

namespace marbleth {

namespace {

// clang-format off
// The page address when it carries a query, else an empty string; the
// caller frees the result.
EM_JS(char*, mb_js_opening_link, (), {
  const address = location.search.length > 1 ? location.href : "";
  const length = lengthBytesUTF8(address) + 1;
  const text = _malloc(length);
  stringToUTF8(address, text, length);
  return text;
});
// clang-format on

}  // namespace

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
