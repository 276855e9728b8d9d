/*
 * Passes the text to the page's share function and reports whether a share sheet is available.
 */
#include "platform/web/WebShare.h"

#include <emscripten/emscripten.h>

#include "platform/web/WebJs.h"

namespace marbleth {

void WebShare::ShareText(const std::string& subject, const std::string& text) {
  mb_js_share(subject.c_str(), text.c_str());
}

bool WebShare::HasShareSheet() const {
  return mb_js_share_available() != 0;
}

}  // namespace marbleth
