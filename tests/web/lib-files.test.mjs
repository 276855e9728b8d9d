// web/lib/webFileSystem.js on a stand-in for Emscripten's FS and for
// localStorage: the stored copy is never written over after a failed load,
// the page knows whether its writes reached IndexedDB, and what a closing
// page could not write back comes back from localStorage on the next load,
// only when it is newer than IndexedDB.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const source = readFileSync(path.join(repo, "web/lib/webFileSystem.js"), "utf8");
const KEPT_KEY = "marbleth.unsavedFiles";

// What outlives one page: IndexedDB (path -> bytes, or "dir") and
// localStorage.
function browser() {
  const items = new Map();
  return {
    idb: new Map(),
    localStorage: {
      getItem: (k) => (items.has(k) ? items.get(k) : null),
      setItem: (k, v) => items.set(k, String(v)),
      removeItem: (k) => items.delete(k),
    },
    items,
  };
}

const copy = (from) => new Map([...from].map(([k, v]) => [k, v === "dir" ? v : Uint8Array.from(v)]));

// An in-memory FS whose syncfs copies to and from `shared.idb`. loads[i] /
// saves[i] script the i-th load / whole-folder sync: null for success, an
// Error, or "hang" for a sync that never finishes.
function memoryFs(shared, calls, loads, saves) {
  const mem = new Map();
  const parentOf = (p) => p.slice(0, p.lastIndexOf("/")) || "/";
  const fs = {
    mem,
    mkdir(p) { if (mem.has(p)) throw new Error("EEXIST"); mem.set(p, "dir"); },
    mkdirTree(p) {
      let at = "";
      for (const part of p.split("/").filter(Boolean)) {
        at += "/" + part;
        if (!mem.has(at)) mem.set(at, "dir");
      }
    },
    mount() {},
    writeFile(p, data) {
      if (mem.get(parentOf(p)) !== "dir") throw new Error("ENOENT " + p);
      mem.set(p, typeof data === "string" ? new TextEncoder().encode(data) : Uint8Array.from(data));
    },
    readFile(p, options) {
      const v = mem.get(p);
      if (!v || v === "dir") throw new Error("ENOENT " + p);
      return options && options.encoding === "utf8" ? new TextDecoder().decode(v) : v;
    },
    stat(p) {
      if (!mem.has(p)) throw new Error("ENOENT " + p);
      return { mode: mem.get(p) === "dir" ? 1 : 2 };
    },
    isDir: (mode) => mode === 1,
    isFile: (mode) => mode === 2,
    unlink(p) { mem.delete(p); },
    rmdir(p) { mem.delete(p); },
    readdir(p) {
      const names = [...mem.keys()].filter((k) => parentOf(k) === p && k !== p).map((k) => k.slice(p.length + 1));
      return [".", "..", ...names];
    },
    rename(from, to) { mem.set(to, mem.get(from)); mem.delete(from); },
    syncfs(populate, done) {
      if (populate) {
        const error = loads[calls.loads++] || null;
        if (!error) for (const [k, v] of copy(shared.idb)) mem.set(k, v);
        done(error);
        return;
      }
      const outcome = saves[calls.saves++] || null;
      if (outcome === "hang") return;
      if (!outcome) shared.idb = copy(mem);
      done(outcome);
    },
  };
  return fs;
}

// IDBFS's databases, one per folder, over `shared.idb`: a write-back is one
// readwrite transaction per folder, put in the same task, and saves[i]
// scripts the i-th write-back (both folders' transactions): null commits,
// an Error aborts, "hang" never ends (a closing page). A transaction ends
// in a later task, as IndexedDB's do.
function idbfs(shared, calls, saves, later) {
  let transactions = 0;
  const inRange = (key, range) => key >= range.lower && key < range.upper;
  const transaction = () => {
    const index = transactions++;
    if (index % 2 === 0) calls.saves++;
    const outcome = saves[Math.floor(index / 2)] || null;
    const ops = [];
    const tx = {
      objectStore: () => ({
        put: (record, key) => ops.push(["put", key, record]),
        delete: (keyOrRange) => ops.push(["delete", keyOrRange]),
      }),
      abort() {},
      commit() {
        if (outcome === "hang") return;
        later(() => {
          if (outcome) {
            tx.error = outcome;
            tx.onabort();
            return;
          }
          for (const [op, key, record] of ops) {
            if (op === "put") {
              shared.idb.set(key, record.contents ? Uint8Array.from(record.contents) : "dir");
            } else if (typeof key === "string") {
              shared.idb.delete(key);
            } else {
              for (const k of [...shared.idb.keys()]) if (inRange(k, key)) shared.idb.delete(k);
            }
          }
          tx.oncomplete();
        });
      },
    };
    return tx;
  };
  const db = { transaction };
  return { dbs: { "/persistent": db, "/second": db }, getDB: (folder, done) => done(null) };
}

// One page: the library's functions in a fresh context over `shared`.
function page({ shared = browser(), loads = [], saves = [] } = {}) {
  const calls = { loads: 0, saves: 0, callbacks: [] };
  const timers = [];
  const later = (fn) => timers.push(fn);
  const fs = memoryFs(shared, calls, loads, []);
  const context = {
    console: { warn() {} },
    LibraryManager: { library: {} },
    UTF8ToString: (s) => s,
    IDBFS: idbfs(shared, calls, saves, later),
    IDBKeyRange: { bound: (lower, upper) => ({ lower, upper }) },
    queueMicrotask: later,
    setTimeout: (fn) => { timers.push(fn); return timers.length; },
    clearTimeout() {},
    FS: fs,
    window: { localStorage: shared.localStorage },
    Module: { _mb_callback: (id, code) => calls.callbacks.push([id, code]) },
  };
  context.globalThis = context;
  context.mergeInto = (target, functions) => Object.assign(target, functions);
  vm.runInNewContext(source, context);
  const lib = context.LibraryManager.library;
  const runTimers = () => { while (timers.length) timers.shift()(); };
  // What the C++ side does for a save: write the file, report the change.
  const write = (p, text) => { fs.writeFile(p, text); lib.mb_js_files_changed(p); };
  const read = (p) => (fs.mem.has(p) ? new TextDecoder().decode(fs.mem.get(p)) : null);
  return { lib, calls, runTimers, files: () => context.marbleth.files, fs, write, read, shared };
}

function mounted(options) {
  const p = page(options);
  p.lib.mb_js_files_mount("/persistent", "/second", 1);
  p.runTimers();
  p.fs.mkdirTree("/persistent/SaveFiles");
  p.fs.mkdirTree("/second/SaveFiles");
  return p;
}

const MAIN = "/persistent/SaveFiles/game_data.json";
const EXTRA = "/second/SaveFiles/game_data.json";
const SIDE = "/persistent/SaveFiles/game_data_new.json";

test("a load that fails three times holds the stored copy: nothing is written back or kept", () => {
  const refused = new Error("refused");
  const { lib, calls, runTimers, files, shared, write } = page({ loads: [refused, refused, refused] });
  shared.localStorage.setItem(KEPT_KEY, JSON.stringify({ version: 9, files: {}, contents: [] }));
  lib.mb_js_files_mount("/persistent", "/second", 7);
  runTimers();
  assert.deepEqual(calls.callbacks, [[7, 0]]);
  assert.equal(files().loadTries, 3);
  assert.equal(files().held, true);
  write("/persistent/x.json", "{}");
  lib.mb_js_files_flush();
  lib.mb_js_files_keep_copy();
  runTimers();
  assert.equal(calls.saves, 0, "a write-back after a failed load deletes the stored files");
  assert.equal(lib.mb_js_files_stored(), 0);
  assert.equal(files().kept, 0);
  assert.equal(JSON.parse(shared.localStorage.getItem(KEPT_KEY)).version, 9, "the kept copy was touched");
});

test("a load that works on a later try, then writes that are stored or retried", () => {
  const { lib, calls, runTimers, files, write } = page({ loads: [new Error("busy"), null], saves: [new Error("full"), null] });
  lib.mb_js_files_mount("/persistent", "/second", 3);
  runTimers();
  assert.deepEqual(calls.callbacks, [[3, 1]]);
  assert.equal(files().held, false);

  write("/persistent/a.json", "{}");
  runTimers();
  assert.equal(calls.saves, 1);
  assert.equal(lib.mb_js_files_stored(), 0, "a failed write-back is still pending");
  lib.mb_js_files_flush();
  assert.equal(calls.saves, 2);
  assert.equal(lib.mb_js_files_stored(), 0, "stored before its transaction ended");
  runTimers();
  assert.equal(lib.mb_js_files_stored(), 1);
});

test("a page closed before its write-back finished: the next load takes the kept copy", () => {
  // First page: one finished write-back, then a save whose write-back hangs.
  const first = mounted({ saves: [null, "hang"] });
  first.write(SIDE, '{"stars":1}');
  first.fs.rename(SIDE, MAIN);
  first.lib.mb_js_files_changed(SIDE);
  first.lib.mb_js_files_changed(MAIN);
  first.write(EXTRA, '{"stars":1}');
  first.runTimers();
  assert.equal(first.lib.mb_js_files_stored(), 1);
  const hebrew = '{"stars":2,"name":"שלום 🙂"}';
  first.write(SIDE, hebrew);
  first.fs.rename(SIDE, MAIN);
  first.lib.mb_js_files_changed(SIDE);
  first.lib.mb_js_files_changed(MAIN);
  first.write(EXTRA, hebrew);
  const keptBefore = first.files().kept;
  first.lib.mb_js_files_keep_copy();  // the page is closing
  assert.equal(first.files().kept, keptBefore + 1);
  const kept = JSON.parse(first.shared.localStorage.getItem(KEPT_KEY));
  assert.equal(kept.contents.length, 1, "the main file and its copy are kept once");
  assert.equal(new TextDecoder().decode(first.shared.idb.get(MAIN)), '{"stars":1}', "the hung write-back reached IndexedDB");

  // Next page over the same browser storage.
  const next = mounted({ shared: first.shared });
  assert.equal(next.files().restored, true);
  assert.equal(next.read(MAIN), hebrew, "the kept copy is not byte for byte what was saved");
  assert.equal(next.read(EXTRA), hebrew);
  assert.equal(next.read(SIDE), null, "a file gone at closing came back");
  // Written back, then dropped from localStorage.
  next.runTimers();
  assert.equal(new TextDecoder().decode(next.shared.idb.get(MAIN)), hebrew);
  assert.equal(next.shared.localStorage.getItem(KEPT_KEY), null);

  // And a third page simply loads IndexedDB.
  const third = mounted({ shared: first.shared });
  assert.equal(third.files().restored, false);
  assert.equal(third.read(MAIN), hebrew);
});

test("a kept copy older than what IndexedDB holds is dropped, not taken", () => {
  const first = mounted();
  first.write(MAIN, '{"stars":1}');
  first.lib.mb_js_files_keep_copy();  // hidden: kept at version 1, then written back
  assert.equal(first.files().kept, 1);
  first.runTimers();
  assert.equal(first.shared.localStorage.getItem(KEPT_KEY), null, "a finished write-back leaves its copy");
  first.write(MAIN, '{"stars":2}');
  first.runTimers();
  // As if dropping the copy of version 1 had not happened before the page went.
  first.shared.localStorage.setItem(KEPT_KEY, JSON.stringify({
    version: 1, files: { [MAIN]: { t: "f", c: 0 } }, contents: ['{"stars":1}'] }));

  const next = mounted({ shared: first.shared });
  assert.equal(next.files().restored, false);
  assert.equal(next.read(MAIN), '{"stars":2}');
  assert.equal(next.shared.localStorage.getItem(KEPT_KEY), null);
});

test("a change after the copy was kept is not lost when the page closes later", () => {
  // Hidden (kept, write-back hangs), shown again, another save, closed.
  const first = mounted({ saves: ["hang"] });
  first.write(MAIN, '{"stars":1}');
  first.lib.mb_js_files_keep_copy();
  first.write(MAIN, '{"stars":2}');
  first.lib.mb_js_files_keep_copy();
  const next = mounted({ shared: first.shared });
  assert.equal(next.read(MAIN), '{"stars":2}');
});

test("an unreadable kept copy or one for another folder changes nothing", () => {
  const shared = browser();
  shared.localStorage.setItem(KEPT_KEY, "{not json");
  const p = mounted({ shared });
  assert.equal(p.files().restored, false);
  shared.localStorage.setItem(KEPT_KEY, JSON.stringify({
    version: 5, files: { "/elsewhere/x.json": { t: "f", c: 0 } }, contents: ["{}"] }));
  const q = mounted({ shared });
  assert.equal(q.read("/elsewhere/x.json"), null);
});

test("a save is in localStorage at once and in a committed transaction by the next task", () => {
  const p = mounted();
  p.write(MAIN, '{"stars":3}');
  p.lib.mb_js_files_flush();  // the game's frame ends with its saves
  const kept = JSON.parse(p.shared.localStorage.getItem(KEPT_KEY));
  assert.equal(kept.contents[kept.files[MAIN].c], '{"stars":3}', "not kept while the write is open");
  assert.equal(p.shared.idb.get(MAIN), undefined, "committed before IndexedDB could answer");
  p.runTimers();
  assert.equal(new TextDecoder().decode(p.shared.idb.get(MAIN)), '{"stars":3}');
  assert.equal(p.shared.localStorage.getItem(KEPT_KEY), null, "the copy outlives the commit");
  assert.equal(p.lib.mb_js_files_stored(), 1);

  // A folder written whole (a change reported without a path) drops what
  // memory no longer has.
  p.fs.unlink(MAIN);
  p.files().request();
  p.runTimers();
  assert.equal(p.shared.idb.has(MAIN), false);
  assert.equal(p.shared.idb.get("/persistent/SaveFiles"), "dir");
});
