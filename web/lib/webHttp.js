// WebHttp: the browser side of platform/web/WebHttp.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // Runs one fetch and reports through Module._mb_http_done(id, status,
  // timedOut, body, bodyLength, error). Status 0 means no answer from a server.
  mb_js_http_send: function (id, method, url, body, bodyLength, headersJson, timeoutMs) {
    const verb = UTF8ToString(method);
    const init = {method: verb, headers: JSON.parse(UTF8ToString(headersJson))};
    if (verb !== "GET" && verb !== "HEAD") init.body = HEAPU8.slice(body, body + bodyLength);
    const controller = new AbortController();
    init.signal = controller.signal;
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const finish = (status, bytes, error) => {
      clearTimeout(timer);
      const bodyPtr = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, bodyPtr);
      const errorLength = lengthBytesUTF8(error) + 1;
      const errorPtr = _malloc(errorLength);
      stringToUTF8(error, errorPtr, errorLength);
      try {
        Module._mb_http_done(id, status, timedOut ? 1 : 0, bodyPtr, bytes.length, errorPtr);
      } finally {
        _free(bodyPtr);
        _free(errorPtr);
      }
    };
    fetch(UTF8ToString(url), init)
        .then((response) => response.arrayBuffer().then(
                  (buffer) => finish(response.status, new Uint8Array(buffer), "")))
        .catch((error) => finish(0, new Uint8Array(0),
                                 timedOut ? "timed out" : String(error && error.message || error)));
  },
});
