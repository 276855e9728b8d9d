// web/lib/webShortLinks.js on a stand-in page: which address opened the
// game through an invitation, and taking it out of the address bar.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const source = readFileSync(path.join(repo, "web/lib/webShortLinks.js"), "utf8");

// The library on a page at `address`; strings go through as they are.
function page(address) {
  const url = new URL(address);
  const replaced = [];
  const location = {
    get href() { return url.href; },
    get origin() { return url.origin; },
    get pathname() { return url.pathname; },
    get search() { return url.search; },
  };
  const context = {
    URL,
    URLSearchParams,
    location,
    history: {
      state: null,
      replaceState(state, title, next) {
        replaced.push(next);
        const moved = new URL(next, url.origin);
        url.search = moved.search;
        url.hash = moved.hash;
      },
    },
    LibraryManager: { library: {} },
    lengthBytesUTF8: (s) => Buffer.byteLength(s),
    _malloc: () => ({}),
    stringToUTF8(text, buffer) { buffer.text = text; },
  };
  context.mergeInto = (target, functions) => Object.assign(target, functions);
  vm.runInNewContext(source, context);
  const lib = context.LibraryManager.library;
  return { opening: () => lib.mb_js_opening_link().text, forget: () => lib.mb_js_forget_opening_link(), replaced, url };
}

test("the opening link carries only the inviter, whatever else the query holds", () => {
  const cases = [
    ["https://play.example/?udid=abc-1", "https://play.example/?udid=abc-1"],
    ["https://play.example/?lang=de&udid=abc-1#top", "https://play.example/?udid=abc-1"],
    ["https://play.example/?lang=de", ""],
    ["https://play.example/", ""],
    ["https://play.example/?udid=", ""],
  ];
  for (const [address, expected] of cases) assert.equal(page(address).opening(), expected, address);
});

test("forgetting the link keeps the other query keys, and a second start finds none", () => {
  const p = page("https://play.example/game/?lang=de&udid=abc-1#top");
  p.forget();
  assert.deepEqual(p.replaced, ["/game/?lang=de#top"]);
  assert.equal(p.opening(), "");
  p.forget();
  assert.equal(p.replaced.length, 1, "nothing to take out the second time");
});
