// WebPictures: the page side of PictureCatalog::WarmUp (set up in
// platform/web/WebApp.cpp). A library of the module (linked with
// --js-library); each function is declared in platform/web/WebJs.h.
//
// marbleth.warmUp fetches, in the background, pictures and sounds the
// player has not needed yet, so they come from the service worker's cache
// later, offline too: the shell's (warm-up.json, written by the site build)
// with the first list the game hands over, then each list the game hands
// over (a database's clue pictures). It starts when the page is idle, runs
// a few requests at a time at low priority, and never competes with what
// the screen is loading: a list that arrives while a run is going joins it.
mergeInto(LibraryManager.library, {
  mb_js_pictures_warm_up: function (files) {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (!root.warmUp) {
      const PARALLEL = 3;
      const warm = {
        queue: [],
        seen: new Set(),
        fetched: 0,
        failed: 0,
        running: 0,
        shellAsked: false,
        scheduled: false,
        // True once everything asked for so far has been fetched (or failed).
        done: false,
        add(list) {
          for (const file of list) {
            if (!file || warm.seen.has(file)) continue;
            warm.seen.add(file);
            warm.queue.push(file);
          }
          warm.done = warm.queue.length === 0 && warm.running === 0;
          warm.schedule();
        },
        schedule() {
          if (warm.scheduled || warm.queue.length === 0) return;
          warm.scheduled = true;
          const go = () => { warm.scheduled = false; warm.pump(); };
          if (globalThis.requestIdleCallback) requestIdleCallback(go, { timeout: 3000 });
          else setTimeout(go, 500);
        },
        pump() {
          while (warm.running < PARALLEL && warm.queue.length > 0) {
            const file = warm.queue.shift();
            warm.running++;
            fetch(file, { priority: "low" })
              .then((response) => {
                if (!response.ok) throw new Error(String(response.status));
                return response.arrayBuffer(); // read whole, so the cache holds it
              })
              .then(() => { warm.fetched++; }, () => { warm.failed++; })
              .finally(() => {
                warm.running--;
                warm.done = warm.queue.length === 0 && warm.running === 0;
                if (!warm.done) warm.schedule();
              });
          }
        },
      };
      root.warmUp = warm;
    }
    const warm = root.warmUp;
    const list = UTF8ToString(files).split("\n").filter(Boolean);
    warm.done = false;
    if (warm.shellAsked) {
      warm.add(list);
      return;
    }
    warm.shellAsked = true;
    fetch("warm-up.json")
      .then((response) => (response.ok ? response.json() : []))
      .catch(() => [])
      .then((shell) => warm.add([...list, ...(Array.isArray(shell) ? shell : [])]));
  },
});
