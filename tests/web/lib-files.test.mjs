// web/lib/webFileSystem.js on a stand-in for Emscripten's FS: the stored
// copy is never written over after a failed load, and the page knows
// whether its writes reached IndexedDB.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const source = readFileSync(path.join(repo, "web/lib/webFileSystem.js"), "utf8");

// The library's functions in a context whose FS answers syncfs from a
// script: loads[i] / saves[i] are the errors of the i-th load / write-back
// (null for success).
function library({ loads = [], saves = [] } = {}) {
  const calls = { loads: 0, saves: 0, callbacks: [] };
  const timers = [];
  const context = {
    console: { warn() {} },
    LibraryManager: { library: {} },
    UTF8ToString: (s) => s,
    IDBFS: {},
    setTimeout: (fn) => { timers.push(fn); return timers.length; },
    clearTimeout() {},
    FS: {
      mkdir() {},
      mount() {},
      syncfs(populate, done) {
        const error = populate ? loads[calls.loads++] : saves[calls.saves++];
        done(error || null);
      },
    },
    Module: { _mb_callback: (id, code) => calls.callbacks.push([id, code]) },
  };
  context.globalThis = context;
  context.mergeInto = (target, functions) => Object.assign(target, functions);
  vm.runInNewContext(source, context);
  const lib = context.LibraryManager.library;
  const runTimers = () => { while (timers.length) timers.shift()(); };
  return { lib, calls, runTimers, files: () => context.marbleth.files };
}

test("a load that fails three times holds the stored copy: nothing is written back", () => {
  const refused = new Error("refused");
  const { lib, calls, runTimers, files } = library({ loads: [refused, refused, refused] });
  lib.mb_js_files_mount("/persistent", "/second", 7);
  runTimers();
  assert.deepEqual(calls.callbacks, [[7, 0]]);
  assert.equal(files().loadTries, 3);
  assert.equal(files().held, true);
  lib.mb_js_files_request_sync();
  lib.mb_js_files_flush();
  runTimers();
  assert.equal(calls.saves, 0, "a write-back after a failed load deletes the stored files");
  assert.equal(lib.mb_js_files_stored(), 0);
});

test("a load that works on a later try, then writes that are stored or retried", () => {
  const { lib, calls, runTimers, files } = library({ loads: [new Error("busy"), null], saves: [new Error("full"), null] });
  lib.mb_js_files_mount("/persistent", "/second", 3);
  runTimers();
  assert.deepEqual(calls.callbacks, [[3, 1]]);
  assert.equal(files().held, false);

  lib.mb_js_files_request_sync();
  runTimers();
  assert.equal(calls.saves, 1);
  assert.equal(lib.mb_js_files_stored(), 0, "a failed write-back is still pending");
  lib.mb_js_files_flush();
  assert.equal(calls.saves, 2);
  assert.equal(lib.mb_js_files_stored(), 1);
});
