// WebShare: the browser side of platform/web/WebShare.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // A share sheet that takes text: navigator.share, and canShare() where the
  // browser has it.
  mb_js_share_available: function () {
    if (typeof navigator.share !== "function") return 0;
    try {
      return typeof navigator.canShare !== "function" || navigator.canShare({ text: "x" }) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  mb_js_share: function (subject, text) {
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    const copy = () => {
      if (navigator.clipboard) navigator.clipboard.writeText(body).catch(() => {});
    };
    if (navigator.share) {
      navigator.share({title: title, text: body}).catch((error) => {
        if (!error || error.name !== "AbortError") copy();
      });
    } else {
      copy();
    }
  },
});
