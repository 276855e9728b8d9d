#include "platform/web/WebShare.h"

#include <emscripten/emscripten.h>

namespace marbleth {

namespace {

// clang-format off
EM_JS(void, mb_js_share, (const char* subject, const char* text), {
  const title = UTF8ToString(subject);
  const body = UTF8ToString(text);
  const copy = () => {
    if (navigator.clipboard) navigator.clipboard.writeText(body).catch(() => {});
  };
  if (navigator.share) {
    navigator.share({title: title, text: body}).catch((error) => {
      if (!error || error.name !== "AbortError") copy();
    });
  } else {
    copy();
  }
});
// clang-format on

}  // namespace

void WebShare::ShareText(const std::string& subject, const std::string& text) {
  mb_js_share(subject.c_str(), text.c_str());
}

}  // namespace marbleth
