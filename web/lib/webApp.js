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

  // Answers once the page may boot the game: at once, unless a new build is
  // about to take over (renderer.js, marbleth.buildReady).
  mb_js_build_ready: function (callbackId) {
    const root = globalThis.marbleth || {};
    Promise.resolve(root.buildReady).then(() => Module._mb_callback(callbackId, 1, 0, 0));
  },
});
