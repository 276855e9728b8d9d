// Persistent storage for the game's files: the browser platform's side of
// IFileSystem::RequestPersistentStorage (platform/web/WebFileSystem.cpp).
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
//
// Without it a browser short of space may evict the site's IndexedDB (the
// save files and the device secret). Browsers grant it silently to sites
// the player uses a lot or has installed, or ask the player; a refusal is
// not reported back, and the game is asked again in a later run.
// marbleth.storage records what was asked and answered.
mergeInto(LibraryManager.library, {
  mb_js_storage_persist: function (onlyWhenInstalled) {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    const state = root.storage || (root.storage = { asked: 0, persisted: null, watching: false });
    const storage = typeof navigator !== "undefined" ? navigator.storage : null;
    if (!storage || typeof storage.persist !== "function") return;
    const installed = () =>
      typeof matchMedia === "function" &&
      ["standalone", "fullscreen", "minimal-ui"].some((mode) => matchMedia(`(display-mode: ${mode})`).matches);
    const ask = () => {
      const already = typeof storage.persisted === "function" ? storage.persisted() : Promise.resolve(false);
      already
        .then((kept) => {
          if (kept) return true;
          state.asked++;
          return storage.persist();
        })
        .then((kept) => { state.persisted = !!kept; })
        .catch((error) => console.warn("marbleth: persistent storage request failed", error));
    };
    if (!state.watching && typeof addEventListener === "function") {
      state.watching = true;
      addEventListener("appinstalled", ask);
    }
    if (onlyWhenInstalled && !installed()) return;
    ask();
  },
});
