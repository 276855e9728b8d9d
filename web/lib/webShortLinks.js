// WebShortLinks: the browser side of platform/web/WebShortLinks.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // When the page was opened through an invitation (a "udid" in its query,
  // also after the short link's redirect): the page address with only that
  // key, "<origin><path>?udid=<id>"; else an empty string. The caller frees
  // the result.
  mb_js_opening_link: function () {
    let address = "";
    try {
      const id = new URLSearchParams(location.search).get("udid");
      if (id) address = location.origin + location.pathname + "?udid=" + id;
    } catch (error) {
      address = "";
    }
    const length = lengthBytesUTF8(address) + 1;
    const text = _malloc(length);
    stringToUTF8(address, text, length);
    return text;
  },

  // Takes the invitation out of the address bar (other query keys stay), so
  // a reload or a bookmark does not deliver it again.
  mb_js_forget_opening_link: function () {
    try {
      const url = new URL(location.href);
      if (!url.searchParams.has("udid")) return;
      url.searchParams.delete("udid");
      history.replaceState(history.state, "", url.pathname + url.search + url.hash);
    } catch (error) {
      // an address that cannot be rewritten keeps its query
    }
  },
});
