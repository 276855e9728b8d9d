// WebRandom: the browser side of platform/web/WebRandom.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // 32 random bits from crypto.getRandomValues (Math.random as a fallback).
  mb_js_random_seed: function () {
    const word = new Uint32Array(1);
    if (globalThis.crypto && crypto.getRandomValues) {
      crypto.getRandomValues(word);
    } else {
      word[0] = Math.floor(Math.random() * 4294967296);
    }
    return word[0];
  },
});
