/*
 * Holds callbacks under increasing ids until the page answers, then moves each answer into the
 * engine's queue for the next frame.
 */
#include "platform/web/WebCallbacks.h"

#include <emscripten/emscripten.h>

#include <map>
#include <utility>

#include "platform/Engine.h"

namespace marbleth {

namespace {

std::map<int, WebCallbacks::Callback>& Pending() {
  static std::map<int, WebCallbacks::Callback> pending;
  return pending;
}

int g_nextId = 1;

}  // namespace

int WebCallbacks::Register(Callback callback) {
  const int id = g_nextId++;
  Pending()[id] = std::move(callback);
  return id;
}

void WebCallbacks::Deliver(int id, int code, std::string text) {
  auto it = Pending().find(id);
  if (it == Pending().end()) return;
  // Taken out of the map before it is queued, so a second answer with the same id finds nothing
  // and the callback runs once.
  Callback callback = std::move(it->second);
  Pending().erase(it);
  Later([callback = std::move(callback), code, text = std::move(text)] { callback(code, text); });
}

void WebCallbacks::Later(std::function<void()> action) {
  Engine::Get().Post(std::move(action));
}

}  // namespace marbleth

// The explicit length keeps zero bytes inside the text; a null text becomes an empty string.
extern "C" EMSCRIPTEN_KEEPALIVE void mb_callback(int id, int code, const char* text, int length) {
  marbleth::WebCallbacks::Deliver(id, code,
                                  text ? std::string(text, static_cast<size_t>(length)) : "");
}
