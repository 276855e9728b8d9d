// WebApp: the browser side of platform/web/WebApp.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  mb_js_renderer_start: function () {
    const root = globalThis.marbleth;
    if (!root || !root.renderer) throw new Error("marbleth: renderer.js is not loaded");
    root.renderer.start(Module);
  },

  mb_js_render: function (json, length) { globalThis.marbleth.renderer.apply(UTF8ToString(json, length)); },

  mb_js_booted: function () {
    globalThis.marbleth.booted = true;
    document.documentElement.dataset.booted = "1";
  },
});
