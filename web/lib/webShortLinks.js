// WebShortLinks: the browser side of platform/web/WebShortLinks.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // The page address when it carries a query, else an empty string; the
  // caller frees the result.
  mb_js_opening_link: function () {
    const address = location.search.length > 1 ? location.href : "";
    const length = lengthBytesUTF8(address) + 1;
    const text = _malloc(length);
    stringToUTF8(address, text, length);
    return text;
  },
});
