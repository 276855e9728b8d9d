/*
 * Converts the page's date, a double in milliseconds, to whole Unix time.
 */
#include "platform/web/WebClock.h"

#include <emscripten/emscripten.h>

#include <cmath>

#include "platform/web/WebJs.h"

namespace marbleth {

int64_t WebClock::NowUnixMillis() const {
  return static_cast<int64_t>(std::floor(mb_js_date_now()));
}

// Floor also rounds times before 1970 down: -1500 ms gives -2, where a bare cast would give -1.
int64_t WebClock::NowUnixSeconds() const {
  return static_cast<int64_t>(std::floor(mb_js_date_now() / 1000.0));
}

int32_t WebClock::UtcOffsetSeconds() const {
  return mb_js_utc_offset_seconds();
}

}  // namespace marbleth
