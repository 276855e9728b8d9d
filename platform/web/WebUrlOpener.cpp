/*
 * Passes the address to the page, which does the opening.
 */
#include "platform/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

#include "platform/web/WebJs.h"

namespace marbleth {

void WebUrlOpener::OpenUrl(const std::string& url) {
  mb_js_open_url(url.c_str());
}

}  // namespace marbleth
