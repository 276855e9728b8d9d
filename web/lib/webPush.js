// WebPushMessaging: the live stream of platform/web/WebPushMessaging.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
//
// One server-sent event stream at a time, read with fetch (its status tells
// a refused token, 401, from a dropped connection, 0). Each "push" event's
// data goes to Module._mb_push_stream(id, 2, 0, data, length); the stream's
// opening is kind 1 and its end kind 3 with the status. Reconnecting is the
// game's decision, not this file's. The address carries the token: it is
// never logged.
mergeInto(LibraryManager.library, {
  mb_js_push_open: function (streamId, url) {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    const state = (root.push = root.push || {controller: null});
    if (state.controller) state.controller.abort();
    const controller = new AbortController();
    state.controller = controller;
    const address = UTF8ToString(url);
    const news = (kind, status, text) => {
      if (state.controller !== controller && kind !== 3) return;
      const length = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(length);
      stringToUTF8(text, pointer, length);
      try {
        Module._mb_push_stream(streamId, kind, status, pointer, length - 1);
      } finally {
        _free(pointer);
      }
    };
    let ended = false;
    const end = (status) => {
      if (ended) return;
      ended = true;
      if (state.controller === controller) state.controller = null;
      news(3, status, "");
    };
    // Server-sent events: blank-line separated blocks of "field: value".
    let buffer = "";
    const takeBlocks = () => {
      buffer = buffer.replace(/\r\n?/g, "\n");
      let cut;
      while ((cut = buffer.indexOf("\n\n")) >= 0) {
        const block = buffer.slice(0, cut);
        buffer = buffer.slice(cut + 2);
        let event = "message";
        const data = [];
        for (const line of block.split("\n")) {
          if (line === "" || line.startsWith(":")) continue;
          const colon = line.indexOf(":");
          const field = colon < 0 ? line : line.slice(0, colon);
          let value = colon < 0 ? "" : line.slice(colon + 1);
          if (value.startsWith(" ")) value = value.slice(1);
          if (field === "event") event = value;
          if (field === "data") data.push(value);
        }
        if (event === "push" && data.length) news(2, 0, data.join("\n"));
      }
    };
    fetch(address, {headers: {Accept: "text/event-stream"}, cache: "no-store",
                    signal: controller.signal})
        .then((response) => {
          if (!response.ok || !response.body) {
            end(response.status || 0);
            return;
          }
          news(1, response.status, "");
          const reader = response.body.getReader();
          const decoder = new TextDecoder();
          const pump = () => reader.read().then(({done, value}) => {
            if (done) {
              end(0);
              return;
            }
            buffer += decoder.decode(value, {stream: true});
            takeBlocks();
            return pump();
          });
          return pump();
        })
        .catch(() => end(0));
  },

  mb_js_push_close: function () {
    const state = globalThis.marbleth && globalThis.marbleth.push;
    if (state && state.controller) {
      const controller = state.controller;
      state.controller = null;
      controller.abort();
    }
  },
});
