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
  //
  // A write-back started while the page is hidden for good (reload, tab
  // closed) usually never finishes. So when the page is hidden or closed,
  // keepCopy() also puts every file changed since the last finished
  // write-back into localStorage, which is written at once. Each change
  // bumps a version; every write-back first stamps the version it starts
  // from into each folder (".files-version"), and the kept copy carries the
  // version it was taken at. The next load takes the kept copy only when it
  // is newer than what IndexedDB holds, puts it into the folders, writes it
  // back, and drops it once that write-back has finished.
  mb_js_files_mount: function (first, second, callbackId) {
    const folders = [UTF8ToString(first), UTF8ToString(second)];
    const LOAD_TRIES = 3;
    const RETRY_MS = [150, 600];
    const KEPT_KEY = "marbleth.unsavedFiles";
    const STAMP = "/.files-version";

    // Byte-exact text for localStorage: one character per byte.
    const bytesToText = (bytes) => {
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      return text;
    };
    const textToBytes = (text) => {
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
      return bytes;
    };
    const storage = () => {
      try { return window.localStorage || null; } catch (e) { return null; }
    };
    const readKept = () => {
      const local = storage();
      if (!local) return null;
      try {
        const kept = JSON.parse(local.getItem(KEPT_KEY) || "null");
        return kept && Number.isFinite(kept.version) && kept.files ? kept : null;
      } catch (e) {
        console.warn("marbleth: the kept copy of the files is not readable", e);
        return null;
      }
    };
    const dropKept = () => {
      const local = storage();
      try { if (local) local.removeItem(KEPT_KEY); } catch (e) {}
    };
    const readStamp = (folder) => {
      try { return Number(FS.readFile(folder + STAMP, { encoding: "utf8" })) || 0; } catch (e) { return 0; }
    };
    const pathKind = (path) => {
      try {
        const mode = FS.stat(path).mode;
        return FS.isDir(mode) ? "d" : FS.isFile(mode) ? "f" : "x";
      } catch (e) {
        return "x";
      }
    };
    const removeTree = (path) => {
      const kind = pathKind(path);
      if (kind === "f") FS.unlink(path);
      if (kind !== "d") return;
      for (const name of FS.readdir(path)) {
        if (name !== "." && name !== "..") removeTree(path + "/" + name);
      }
      FS.rmdir(path);
    };
    const parentOf = (path) => path.slice(0, path.lastIndexOf("/")) || "/";

    const files = {
      dirty: false,
      syncing: false,
      timer: 0,
      syncs: 0,
      errors: 0,
      loadTries: 0,
      loaded: false,
      held: false, // the stored copy could not be read: never written over
      version: 0, // bumped by every change
      changed: new Map(), // path -> version of its last change, until stored
      kept: 0, // copies put into localStorage in this page
      restored: false, // this load took the files of a kept copy
      request() {
        if (this.held) return;
        this.dirty = true;
        if (!this.timer && !this.syncing) {
          this.timer = setTimeout(() => { this.timer = 0; this.run(); }, 0);
        }
      },
      change(path) {
        if (this.held) return;
        this.version++;
        this.changed.set(path, this.version);
        this.request();
      },
      flushNow() {
        if (this.timer) { clearTimeout(this.timer); this.timer = 0; }
        this.run();
      },
      run() {
        if (this.held || !this.loaded || this.syncing || !this.dirty) return;
        this.dirty = false;
        this.syncing = true;
        const from = this.version;
        for (const folder of folders) {
          try { FS.writeFile(folder + STAMP, String(from)); } catch (e) {}
        }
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
          // (No destructuring in loops: the build's minifier drops it.)
          this.changed.forEach((version, path) => {
            if (version <= from) this.changed.delete(path);
          });
          const kept = readKept();
          if (kept && kept.version <= from) dropKept();
          if (this.dirty) this.run();
        });
      },
      // Synchronous: what changed since the last finished write-back, into
      // localStorage. Contents are stored once even when two files share them
      // (the main file and its copy).
      keepCopy() {
        if (this.held || !this.loaded || this.changed.size === 0) return false;
        const contents = [];
        const indexOf = new Map();
        const entries = {};
        for (const path of this.changed.keys()) {
          const kind = pathKind(path);
          if (kind !== "f") {
            entries[path] = { t: kind };
            continue;
          }
          const text = bytesToText(FS.readFile(path));
          if (!indexOf.has(text)) {
            indexOf.set(text, contents.length);
            contents.push(text);
          }
          entries[path] = { t: "f", c: indexOf.get(text) };
        }
        const local = storage();
        if (!local) return false;
        try {
          local.setItem(KEPT_KEY, JSON.stringify({ version: this.version, files: entries, contents }));
          this.kept++;
          return true;
        } catch (e) {
          // Too big or refused: the write-back is all there is.
          console.warn("marbleth: could not keep a copy of the files", e);
          return false;
        }
      },
      // At load: a kept copy newer than IndexedDB goes into the folders.
      restoreKept() {
        const kept = readKept();
        const stored = Math.min.apply(null, folders.map(readStamp));
        this.version = Math.max(stored, kept ? kept.version : 0);
        if (!kept) return;
        if (kept.version <= stored) {
          dropKept();
          return;
        }
        const inside = (path) => folders.some((f) => path.startsWith(f + "/"));
        try {
          for (const path of Object.keys(kept.files)) {
            const entry = kept.files[path];
            if (!inside(path) || !entry) continue;
            if (entry.t === "x") {
              removeTree(path);
            } else if (entry.t === "d") {
              FS.mkdirTree(path);
            } else if (entry.t === "f" && typeof kept.contents[entry.c] === "string") {
              FS.mkdirTree(parentOf(path));
              FS.writeFile(path, textToBytes(kept.contents[entry.c]));
            } else {
              continue;
            }
            this.changed.set(path, kept.version);
          }
        } catch (e) {
          console.warn("marbleth: could not restore the kept copy of the files", e);
        }
        this.restored = true;
        this.request();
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
          files.restoreKept();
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

  mb_js_files_changed: function (path) { globalThis.marbleth.files.change(UTF8ToString(path)); },

  mb_js_files_flush: function () { globalThis.marbleth.files.flushNow(); },

  mb_js_files_keep_copy: function () {
    const files = globalThis.marbleth.files;
    files.keepCopy();
    files.flushNow();
  },

  mb_js_files_stored: function () { return globalThis.marbleth.files.stored() ? 1 : 0; },
});
