// The site assembly step (cmake/web.cmake in script mode) on a small source
// tree: every emoji list, flags by country code, interface pictures, sounds,
// the module under build-id names, compressed copies, and the file lists.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import {
  cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import test from "node:test";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

function assemble(src, site, module) {
  execFileSync("cmake", [`-DMB_SOURCE_DIR=${src}`, `-DMB_SITE_DIR=${site}`, `-DMB_MODULE_DIR=${module}`,
                         "-P", path.join(repo, "cmake/web.cmake")], { stdio: "pipe" });
}

test("the site holds what every list and folder asks for, compressed once", () => {
  const scratch = mkdtempSync(path.join(tmpdir(), "marbleth-site-"));
  try {
    const src = path.join(scratch, "src");
    const site = path.join(scratch, "site");
    const module = path.join(scratch, "module");
    cpSync(path.join(repo, "web"), path.join(src, "web"), { recursive: true });
    cpSync(path.join(repo, "assets/ui"), path.join(src, "assets/ui"), { recursive: true });
    mkdirSync(path.join(src, "assets/sounds"), { recursive: true });
    writeFileSync(path.join(src, "assets/sounds/click.wav"), "RIFF....WAVE");
    writeFileSync(path.join(src, "assets/emoji-used.txt"), "1f600\n# a comment\n\n2764-fe0f\n");
    writeFileSync(path.join(src, "assets/emoji-content.txt"), "1F525\n1f600\n");
    writeFileSync(path.join(src, "assets/emoji-ads.txt"), "2b50\n");
    mkdirSync(path.join(src, "node_modules"), { recursive: true });
    symlinkSync(path.join(repo, "node_modules/emoji-datasource-google"),
                path.join(src, "node_modules/emoji-datasource-google"));
    mkdirSync(module);
    writeFileSync(path.join(module, "game.js"), "// the module\n".repeat(200));
    writeFileSync(path.join(module, "game.wasm"), Buffer.alloc(4096, 7));

    assemble(src, site, module);

    const emoji = readdirSync(path.join(site, "emoji")).sort();
    assert.deepEqual(emoji, ["1f525.png", "1f600.png", "2764-fe0f.png", "2b50.png"], "pictures of every emoji list");
    assert.ok(existsSync(path.join(site, "flags/il.png")) && existsSync(path.join(site, "flags/us.png")));
    assert.ok(existsSync(path.join(site, "flags/ww.png")), "the globe for players of no known country");
    // The background warm-up: the shell's pictures (every list but the
    // clues', which the game names per database) and the sounds.
    assert.deepEqual(JSON.parse(readFileSync(path.join(site, "warm-up.json"), "utf8")).sort(),
      ["emoji/1f600.png", "emoji/2764-fe0f.png", "emoji/2b50.png", "sounds/click.wav"]);
    assert.deepEqual(brotliDecompressSync(readFileSync(path.join(site, "sounds/click.wav.br"))),
      readFileSync(path.join(site, "sounds/click.wav")), "sounds travel compressed");
    assert.ok(existsSync(path.join(site, "ui/panel.svg")));
    assert.ok(!existsSync(path.join(site, "ui/README.txt")), "notes stay out of the site");
    assert.ok(existsSync(path.join(site, "sounds/click.wav")));
    assert.ok(!existsSync(path.join(site, "lib")), "the module's libraries are linked, not shipped");

    const files = JSON.parse(readFileSync(path.join(site, "files.json"), "utf8"));
    const modules = files.filter((f) => /^game\./.test(f));
    assert.equal(modules.length, 2);
    const id = /^game\.([0-9a-f]{12})\.js$/.exec(modules.find((f) => f.endsWith(".js")))[1];
    assert.ok(files.includes(`game.${id}.wasm`));
    assert.ok(!files.includes("game.js") && !files.some((f) => /\.(br|gz)$/.test(f)));
    const page = readFileSync(path.join(site, "index.html"), "utf8");
    assert.match(page, new RegExp(`src="game\\.${id}\\.js" data-wasm="game\\.${id}\\.wasm"`));
    const worker = readFileSync(path.join(site, "sw.js"), "utf8");
    assert.match(worker, new RegExp(`const BUILD_ID = "${id}"`));
    assert.match(worker, /"flags\/il\.png"/, "the worker knows every file");
    assert.doesNotMatch(worker, /__FILES__|__BUILD_ID__/);

    // Compressed copies of the text-like files decompress to the files.
    for (const f of [`game.${id}.wasm`, `game.${id}.js`, "index.html", "renderer.js", "files.json", "ui/star.svg"]) {
      const original = readFileSync(path.join(site, f));
      assert.deepEqual(brotliDecompressSync(readFileSync(path.join(site, f + ".br"))), original, f + ".br");
      assert.deepEqual(gunzipSync(readFileSync(path.join(site, f + ".gz"))), original, f + ".gz");
    }
    assert.ok(!existsSync(path.join(site, "emoji/1f600.png.br")), "pictures are not compressed again");

    // A new module: a new build id; the old names and their copies go.
    writeFileSync(path.join(module, "game.wasm"), Buffer.alloc(4096, 8));
    assemble(src, site, module);
    const again = JSON.parse(readFileSync(path.join(site, "files.json"), "utf8"));
    const newId = /^game\.([0-9a-f]{12})\.js$/.exec(again.find((f) => /^game\..*\.js$/.test(f)))[1];
    assert.notEqual(newId, id);
    assert.ok(!existsSync(path.join(site, `game.${id}.wasm`)) && !existsSync(path.join(site, `game.${id}.wasm.br`)));
    assert.ok(existsSync(path.join(site, `game.${newId}.wasm.gz`)));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
