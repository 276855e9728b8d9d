#include "platform/web/WebClock.h"

#include <emscripten/emscripten.h>

#include <cmath>

namespace marbleth {

namespace {

// clang-format off
EM_JS(double, mb_js_date_now, (), { return Date.now(); });
// clang-format on

// clang-format off
// getTimezoneOffset() is minutes behind UTC, so UTC+2 gives -120.
EM_JS(int, mb_js_utc_offset_seconds, (), { return -new Date().getTimezoneOffset() * 60; });
// clang-format on

}  // namespace

int64_t WebClock::NowUnixMillis() const {
  return static_cast<int64_t>(std::floor(mb_js_date_now()));
}

int64_t WebClock::NowUnixSeconds() const {
  return static_cast<int64_t>(std::floor(mb_js_date_now() / 1000.0));
}

int32_t WebClock::UtcOffsetSeconds() const {
  return mb_js_utc_offset_seconds();
}

}  // namespace marbleth
