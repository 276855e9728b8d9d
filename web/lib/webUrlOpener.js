// WebUrlOpener: the browser side of platform/web/WebUrlOpener.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  mb_js_open_url: function (url) { window.open(UTF8ToString(url), "_blank", "noopener"); },
});
