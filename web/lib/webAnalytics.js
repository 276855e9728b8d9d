// WebAnalytics: the browser side of platform/web/WebAnalytics.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  mb_js_analytics_log: function (name, parametersJson) { console.debug("marbleth event", UTF8ToString(name), JSON.parse(UTF8ToString(parametersJson))); },
});
