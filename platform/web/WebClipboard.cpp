#include "platform/web/WebClipboard.h"

#include <emscripten/emscripten.h>

namespace marbleth {

namespace {

// clang-format off
EM_JS(void, mb_js_clipboard_set, (const char* text), {
  const value = UTF8ToString(text);
  const fallback = () => {
    const area = document.createElement("textarea");
    area.value = value;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    try { document.execCommand("copy"); } catch (e) {}
    area.remove();
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(value).catch(fallback);
  } else {
    fallback();
  }
});
// clang-format on

}  // namespace

void WebClipboard::SetText(const std::string& text) {
  mb_js_clipboard_set(text.c_str());
}

}  // namespace marbleth
