// WebShare: the browser side of platform/web/WebShare.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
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
