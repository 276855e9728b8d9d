// The functions the page calls (docs/renderer-protocol.md, "Input"); the
// entry point that starts WebApp is app/web/WebMain.cpp.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/web/WebApp.h"

using marbleth::PointerPhase;
using marbleth::ScreenRect;
using marbleth::Vec2;
using marbleth::WebApp;

extern "C" {

// kind: 0 down, 1 move, 2 up, 3 cancel; x, y in canvas units from the
// stage's top-left corner.
EMSCRIPTEN_KEEPALIVE void mb_pointer(int kind, int pointerId, float x, float y) {
  if (kind < 0 || kind > 3) return;
  WebApp::Get().Pointer(static_cast<PointerPhase>(kind), pointerId, Vec2{x, y});
}

EMSCRIPTEN_KEEPALIVE void mb_key(const char* key, int down) {
  WebApp::Get().Key(key ? key : "", down != 0);
}

EMSCRIPTEN_KEEPALIVE void mb_activate(int nodeId) {
  if (nodeId > 0) WebApp::Get().Activate(static_cast<uint32_t>(nodeId));
}

// Window size and safe area in device pixels (safe area y from the bottom).
EMSCRIPTEN_KEEPALIVE void mb_resize(int widthPx, int heightPx, float devicePixelRatio, float safeX,
                                    float safeY, float safeWidth, float safeHeight) {
  (void)devicePixelRatio;
  WebApp::Get().Resize(widthPx, heightPx, ScreenRect{safeX, safeY, safeWidth, safeHeight});
}

// A text field's event (0 changed, 1 end edit, 2 submit, 3 focus) with its
// whole text; called through ccall.
EMSCRIPTEN_KEEPALIVE void mb_text_input(int nodeId, int kind, const char* text) {
  if (nodeId <= 0 || kind < 0 || kind > 3) return;
  WebApp::Get().TextInputEvent(static_cast<uint32_t>(nodeId), kind, text ? text : "");
}

// A wheel turn at (x, y), deltaY in canvas units.
EMSCRIPTEN_KEEPALIVE void mb_wheel(float x, float y, float deltaY) {
  WebApp::Get().Wheel(Vec2{x, y}, deltaY);
}

EMSCRIPTEN_KEEPALIVE void mb_units_per_css_pixel(float units) {
  WebApp::Get().SetUnitsPerCssPixel(units);
}

EMSCRIPTEN_KEEPALIVE void mb_visibility(int hidden) {
  WebApp::Get().Visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void mb_quit() {
  WebApp::Get().Quit();
}

}  // extern "C"
