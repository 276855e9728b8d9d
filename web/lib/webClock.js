// WebClock: the browser side of platform/web/WebClock.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  mb_js_date_now: function () { return Date.now(); },

  // getTimezoneOffset() is minutes behind UTC, so UTC+2 gives -120.
  mb_js_utc_offset_seconds: function () { return -new Date().getTimezoneOffset() * 60; },
});
