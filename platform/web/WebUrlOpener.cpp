#include "platform/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

namespace marbleth {

namespace {

// clang-format off
EM_JS(void, mb_js_open_url, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

}  // namespace

void WebUrlOpener::OpenUrl(const std::string& url) {
  mb_js_open_url(url.c_str());
}

}  // namespace marbleth
