/*
 * Passes text to the page's clipboard call as a zero-terminated string.
 */
#include "platform/web/WebClipboard.h"

#include <emscripten/emscripten.h>

#include "platform/web/WebJs.h"

namespace marbleth {

void WebClipboard::SetText(const std::string& text) {
  mb_js_clipboard_set(text.c_str());
}

}  // namespace marbleth
