// WebFileSystem: the browser side of platform/web/WebFileSystem.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // Mounts the folders on IDBFS, loads them, and sets up marbleth.files: the
  // write-back to IndexedDB. Writes are coalesced: one FS.syncfs at a time,
  // another one queued when something changed while it ran. idle() tells
  // whether no write-back is pending, stored() whether everything written so
  // far is in IndexedDB.
  //
  // A write-back makes IndexedDB equal to the folders in memory, deleting
  // what memory lacks. So when the stored copy cannot be loaded (after a few
  // tries), nothing is ever written back in this page: the game plays on
  // from memory and the stored progress stays as it was (held is true, and
  // the callback reports 0).
  mb_js_files_mount: function (first, second, callbackId) {
    const folders = [UTF8ToString(first), UTF8ToString(second)];
    const LOAD_TRIES = 3;
    const RETRY_MS = [150, 600];
    const files = {
      dirty: false,
      syncing: false,
      timer: 0,
      syncs: 0,
      errors: 0,
      loadTries: 0,
      loaded: false,
      held: false, // the stored copy could not be read: never written over
      request() {
        if (this.held) return;
        this.dirty = true;
        if (!this.timer && !this.syncing) {
          this.timer = setTimeout(() => { this.timer = 0; this.run(); }, 0);
        }
      },
      flushNow() {
        if (this.timer) { clearTimeout(this.timer); this.timer = 0; }
        this.run();
      },
      run() {
        if (this.held || !this.loaded || this.syncing || !this.dirty) return;
        this.dirty = false;
        this.syncing = true;
        FS.syncfs(false, (error) => {
          this.syncing = false;
          this.syncs++;
          if (error) {
            // Still unsaved: stored() stays false and the next write or flush
            // tries again (not at once, which could spin on a full disk).
            this.errors++;
            this.dirty = true;
            console.warn("marbleth: saving to IndexedDB failed", error);
            return;
          }
          if (this.dirty) this.run();
        });
      },
      idle() { return !this.dirty && !this.syncing && !this.timer; },
      stored() { return this.loaded && !this.held && this.idle(); },
    };
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    root.files = files;
    let mounted = true;
    for (const folder of folders) {
      try { FS.mkdir(folder); } catch (e) {}
      try {
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        mounted = false;
        console.warn("marbleth: IndexedDB folder unavailable", folder, e);
      }
    }
    if (!mounted) {
      files.held = true;
      Module._mb_callback(callbackId, 0, 0, 0);
      return;
    }
    const load = () => {
      files.loadTries++;
      FS.syncfs(true, (error) => {
        if (!error) {
          files.loaded = true;
          Module._mb_callback(callbackId, 1, 0, 0);
          return;
        }
        console.warn("marbleth: loading from IndexedDB failed (try " + files.loadTries + ")", error);
        if (files.loadTries < LOAD_TRIES) {
          setTimeout(load, RETRY_MS[files.loadTries - 1] || 600);
          return;
        }
        files.held = true;
        files.dirty = false;
        Module._mb_callback(callbackId, 0, 0, 0);
      });
    };
    load();
  },

  mb_js_files_request_sync: function () { globalThis.marbleth.files.request(); },

  mb_js_files_flush: function () { globalThis.marbleth.files.flushNow(); },

  mb_js_files_stored: function () { return globalThis.marbleth.files.stored() ? 1 : 0; },
});
