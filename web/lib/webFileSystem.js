// WebFileSystem: the browser side of platform/web/WebFileSystem.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // Mounts the folders on IDBFS, loads them, and sets up marbleth.files: the
  // write-back to IndexedDB.
  //
  // A closed browser keeps only what IndexedDB has committed, and a closing
  // page gets no time to write. So every change is written at the end of the
  // task that made it (a microtask: after the game's frame, before it is
  // painted), or at once on flushNow(): the paths changed since the last
  // committed write-back go straight into IDBFS's own store, as IDBFS's own
  // records (its load reads them unchanged), one transaction per folder,
  // committed as soon as it is filled. Write-backs do not wait for each
  // other: transactions on one store commit in the order they were made.
  // idle() tells whether no write-back is pending, stored() whether
  // everything written so far is in IndexedDB.
  //
  // Until that transaction has committed, a copy of the same files in
  // localStorage (written synchronously, when the write-back starts) stands
  // in for it. Each change bumps a version; every write-back first stamps
  // the version it starts from into each folder (".files-version"), and the
  // copy carries the version it was taken at. The next load takes the copy
  // only when it is newer than what IndexedDB holds, puts it into the
  // folders and writes it back; the copy is dropped once a write-back that
  // covers it has committed. When the page is hidden or closed, keepCopy()
  // takes the copy again for whatever is not committed yet.
  //
  // When the stored copy cannot be loaded (after a few tries), nothing is
  // ever written back or kept in this page: the game plays on from memory
  // and the stored progress stays as it was (held is true, and the callback
  // reports 0).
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

    // IDBFS's records: a folder is {timestamp, mode}, a file adds its bytes
    // (an exact copy: a view into a larger buffer would store all of it).
    const STORE = "FILE_DATA";
    const folderOf = (path) => folders.find((f) => path === f || path.startsWith(f + "/")) || null;
    const record = (path) => {
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
      return { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
    };
    // Every key under `path` sorts from "path/" up to "path0" ("0" follows "/").
    const below = (path) => IDBKeyRange.bound(path + "/", path + "0", false, true);
    const putTree = (store, path) => {
      for (const name of FS.readdir(path)) {
        if (name === "." || name === "..") continue;
        const child = path + "/" + name;
        store.put(record(child), child);
        if (pathKind(child) === "d") putTree(store, child);
      }
    };
    // A path as memory has it now: gone (with all below it), a file, or a
    // folder written whole (what it held before may be gone). The folders
    // above it are written too: the load puts a file only into a folder it
    // has a record of.
    const putPath = (store, folder, path) => {
      const kind = pathKind(path);
      if (kind === "x") {
        store.delete(path);
        store.delete(below(path));
        return;
      }
      for (let up = parentOf(path); up !== folder && up.startsWith(folder + "/"); up = parentOf(up)) {
        store.put(record(up), up);
      }
      if (kind === "d") {
        store.delete(below(path));
        if (path !== folder) store.put(record(path), path);
        putTree(store, path);
      } else if (kind === "f") {
        store.put(record(path), path);
      }
    };
    // One transaction for the folder's changed paths; done(error) once it
    // has committed (null) or failed.
    const writeFolder = (folder, paths, done) => {
      const db = IDBFS.dbs[folder];
      if (!db) {
        IDBFS.getDB(folder, (error) => (error ? done(error) : writeFolder(folder, paths, done)));
        return;
      }
      let transaction = null;
      try {
        transaction = db.transaction([STORE], "readwrite");
        const store = transaction.objectStore(STORE);
        for (const path of paths) putPath(store, folder, path);
      } catch (error) {
        if (transaction) try { transaction.abort(); } catch (e) {}
        done(error);
        return;
      }
      transaction.oncomplete = () => done(null);
      transaction.onabort = () => done(transaction.error || new Error("the write-back was aborted"));
      // Nothing more goes into it: commit now, not when the task ends.
      if (transaction.commit) transaction.commit();
    };

    const files = {
      dirty: false, // changes no started write-back covers (or one failed)
      scheduled: false, // a write-back starts when this task ends
      writing: 0, // write-backs started and not committed yet
      syncs: 0,
      errors: 0,
      loadTries: 0,
      loaded: false,
      held: false, // the stored copy could not be read: never written over
      version: 0, // bumped by every change
      changed: new Map(), // path -> version of its last change, until committed
      keptVersion: 0, // the version of the copy in localStorage; 0: none
      kept: 0, // copies put into localStorage in this page
      refused: false, // localStorage refused a copy (warned once)
      restored: false, // this load took the files of a kept copy
      schedule() {
        if (this.held) return;
        this.dirty = true;
        if (this.scheduled) return;
        this.scheduled = true;
        queueMicrotask(() => this.run());
      },
      change(path) {
        if (this.held) return;
        this.version++;
        this.changed.set(path, this.version);
        this.schedule();
      },
      // The folders written back whole: also what reached them without a
      // reported change.
      request() {
        for (const folder of folders) this.change(folder);
      },
      flushNow() { return this.run(); },
      // Writes every path not committed yet as memory holds it now, then
      // keeps the same files in localStorage until that has committed.
      // Returns whether a write-back started.
      run() {
        this.scheduled = false;
        if (this.held || !this.loaded || !this.dirty) return false;
        this.dirty = false;
        const from = this.version;
        const byFolder = new Map();
        for (const folder of folders) {
          try { FS.writeFile(folder + STAMP, String(from)); } catch (e) {}
          byFolder.set(folder, [folder + STAMP]);
        }
        this.changed.forEach((version, path) => {
          const folder = folderOf(path);
          if (folder) byFolder.get(folder).push(path);
        });
        this.writing++;
        let left = folders.length;
        let failed = null;
        const done = (error) => {
          if (error && !failed) failed = error;
          if (--left > 0) return;
          this.writing--;
          this.syncs++;
          if (failed) this.failed(failed);
          else this.committed(from);
        };
        for (const folder of folders) writeFolder(folder, byFolder.get(folder), done);
        this.keepCopy();
        return true;
      },
      committed(from) {
        // (No destructuring in loops: the build's minifier drops it.)
        this.changed.forEach((version, path) => {
          if (version <= from) this.changed.delete(path);
        });
        if (this.keptVersion && this.keptVersion <= from) {
          dropKept();
          this.keptVersion = 0;
        }
        // It also covers an earlier write-back that failed.
        if (this.version === from && !this.scheduled) this.dirty = false;
      },
      failed(error) {
        // Still unsaved (the copy in localStorage stays): stored() is false
        // and the next change or flush tries again (not at once, which could
        // spin on a full disk).
        this.errors++;
        this.dirty = true;
        console.warn("marbleth: saving to IndexedDB failed", error);
      },
      // Synchronous: what is not committed yet, into localStorage. Contents
      // are stored once even when two files share them (the main file and
      // its copy).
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
          this.keptVersion = this.version;
          this.kept++;
          return true;
        } catch (e) {
          // Too big or refused: the write-back is all there is.
          if (!this.refused) console.warn("marbleth: could not keep a copy of the files", e);
          this.refused = true;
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
        this.keptVersion = kept.version;
        this.restored = true;
        this.schedule();
      },
      idle() { return !this.dirty && !this.scheduled && this.writing === 0; },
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
    if (!files.flushNow()) files.keepCopy();
  },

  mb_js_files_stored: function () { return globalThis.marbleth.files.stored() ? 1 : 0; },
});
