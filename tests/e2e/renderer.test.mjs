// Scenarios of renderer.js alone: hand-written change lists applied in a
// page of the real site (same origin, its styles and emoji files), with a
// stand-in for the game module that records the input it is sent.
import assert from "node:assert/strict";
import path from "node:path";

// A blank page of the site with the renderer loaded and started.
export async function rendererPage(context, baseUrl) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  // A page of the site's origin that is not part of the site.
  const fixture = baseUrl + "/renderer-fixture.html";
  await page.route(fixture, (route) => route.fulfill({
    contentType: "text/html",
    body: '<!doctype html><html><head><link rel="icon" href="data:,">' +
      '<link rel="stylesheet" href="styles.css"></head><body><main id="game"></main></body></html>',
  }));
  await page.goto(fixture);
  await page.addScriptTag({ url: "renderer.js" });
  await page.evaluate(async () => {
    const list = await (await fetch("files.json")).json();
    window.marbleth.siteFiles = new Set(list);
    window.calls = [];
    const record = (name) => (...args) => window.calls.push([name, ...args]);
    window.marbleth.renderer.start({
      _mb_resize: record("resize"),
      _mb_pointer: record("pointer"),
      _mb_activate: record("activate"),
      _mb_visibility: record("visibility"),
      _mb_quit: record("quit"),
      _mb_wheel: record("wheel"),
      _mb_units_per_css_pixel: record("units"),
      ccall: (name, ret, types, args) => window.calls.push([name, ...args]),
    });
  });
  return { page, errors };
}

export const apply = (page, ops) => page.evaluate((list) => window.marbleth.renderer.apply(JSON.stringify({ ops: list })), ops);

// The root op for the window size the renderer reported at start: a stage
// 1080 units wide, as tall as the window's shape makes it.
export async function rootOp(page) {
  const { sw, sh } = await page.evaluate(() => {
    const resize = window.calls.find((c) => c[0] === "resize");
    return { sw: resize[1], sh: resize[2] };
  });
  const sc = sw / 1080;
  return { o: "root", id: 1, w: 1080, h: sh / sc, sc, sw, sh };
}

// A text part: fixed size 36, centred, black, wrapping, unless `fields` say otherwise.
export const text = (s, fields = {}) => ({
  s, fs: 36, au: 0, mn: 18, mx: 72, al: "C", c: [0, 0, 0, 1], sp: 0, m: [0, 0, 0, 0], rtl: 0, b: 0, w: 1,
  ...fields,
});

export const scenarios = [
  {
    name: "renderer: nodes, text, emoji, right-to-left, alignment and auto-size",
    slug: "renderer-text",
    async run({ baseUrl, out, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      const root = await rootOp(page);
      assert.ok(root.sw > 0 && root.sh > 0, "the renderer reported the window size at start");
      await apply(page, [
        root,
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "Panel", r: [0, 0, 1080, 1920] },
        { o: "n", id: 3, p: 2 },
        { o: "s", id: 3, name: "Clue", r: [40, 100, 1000, 200],
          t: text('Hot <sprite name="1F525"> and <sprite name="1F9FF"><br>cold',
                  { fs: 60, al: "TR", c: [1, 0, 0, 1], sp: 10, m: [5, 6, 7, 8], b: 1 }) },
        { o: "n", id: 4, p: 2 },
        { o: "s", id: 4, name: "Hebrew", r: [40, 400, 1000, 120],
          t: text("שלום 12", { fs: 50, rtl: 1 }) },
        { o: "n", id: 5, p: 2 },
        { o: "s", id: 5, name: "Long", r: [40, 600, 300, 100],
          t: text("A rather long sentence that cannot fit at the largest size", { au: 1, mn: 10, mx: 100 }) },
        { o: "n", id: 6, p: 2 },
        { o: "s", id: 6, name: "Short", r: [40, 800, 600, 200],
          t: text("Hi", { au: 1, mn: 10, mx: 100 }) },
      ]);
      const result = await page.evaluate(() => {
        const q = (s) => document.querySelector(s);
        const clue = q('[data-name="Clue"]');
        const tc = clue.querySelector(".tc");
        const tx = clue.querySelector(".tx");
        const long = q('[data-name="Long"]');
        const heb = q('[data-name="Hebrew"] .tc');
        return {
          nested: clue.parentElement.dataset.name,
          rect: [clue.style.left, clue.style.top, clue.style.width, clue.style.height],
          images: Array.from(tc.querySelectorAll("img.emoji")).map((i) => i.getAttribute("src")),
          alt: tc.querySelector("img.emoji").alt,
          text: tc.textContent,
          breaks: tc.querySelectorAll("br").length,
          color: tc.style.color,
          spacing: tc.style.letterSpacing,
          weight: tc.style.fontWeight,
          inset: [tx.style.left, tx.style.top, tx.style.right, tx.style.bottom],
          justify: tx.style.justifyContent,
          alignItems: tx.style.alignItems,
          hebrew: [heb.style.direction, heb.style.unicodeBidi, heb.textContent],
          longSize: parseFloat(long.querySelector(".tc").style.fontSize),
          longFits: long.querySelector(".tc").offsetHeight <= long.querySelector(".tx").clientHeight,
          shortSize: parseFloat(q('[data-name="Short"] .tc').style.fontSize),
          stageWidth: q(".stage").getBoundingClientRect().width,
        };
      });
      assert.equal(result.nested, "Panel");
      assert.deepEqual(result.rect, ["40px", "100px", "1000px", "200px"]);
      // 1f525 ships with the site; 1f9ff does not and falls back to the character.
      assert.deepEqual(result.images, ["emoji/1f525.png"]);
      assert.equal(result.alt, "\u{1F525}");
      assert.equal(result.text, "Hot  and \u{1F9FF}cold");
      assert.equal(result.breaks, 1);
      assert.equal(result.color, "rgb(255, 0, 0)");
      assert.equal(result.spacing, "0.1em");
      assert.equal(result.weight, "bold");
      assert.deepEqual(result.inset, ["5px", "6px", "7px", "8px"]);
      assert.equal(result.justify, "flex-end");
      assert.equal(result.alignItems, "flex-start");
      assert.deepEqual(result.hebrew, ["rtl", "bidi-override", "שלום 12"]);
      assert.ok(result.longSize < 100 && result.longSize >= 10, `long text size ${result.longSize}`);
      assert.ok(result.longFits, "auto-sized text overflows its box");
      assert.equal(result.shortSize, 100, "short auto-sized text takes the maximum size");
      const cssWidth = await page.evaluate(() => window.innerWidth);
      assert.ok(Math.abs(result.stageWidth - cssWidth) < 0.5, `stage ${result.stageWidth} px on a ${cssWidth} px window`);
      await page.screenshot({ path: path.join(out, "00-renderer-text.png") });
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
  {
    name: "renderer: fill, buttons, groups, order, removal and input",
    slug: "renderer-nodes",
    async run({ baseUrl, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      await apply(page, [
        await rootOp(page),
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "Panel", r: [0, 0, 1080, 1920], g: { al: 0.5, in: 1, bl: 1 } },
        { o: "n", id: 3, p: 2 },
        { o: "s", id: 3, name: "Bar", r: [100, 100, 800, 60],
          im: { sp: "", c: [1, 0.8, 0.2, 1], fm: 1, fa: 0.25, fo: 0, rc: 0, pa: 0 } },
        { o: "n", id: 4, p: 2 },
        { o: "s", id: 4, name: "Play", r: [100, 300, 400, 150],
          im: { sp: "", c: [0, 0, 1, 1], fm: 0, fa: 1, fo: 0, rc: 1, pa: 0 }, bt: { in: 1 } },
        { o: "n", id: 5, p: 4 },
        { o: "s", id: 5, name: "PlayLabel", r: [0, 0, 400, 150],
          t: text("Play", { fs: 50, c: [1, 1, 1, 1] }) },
        { o: "n", id: 6, p: 2 },
        { o: "s", id: 6, name: "Gone", r: [0, 0, 10, 10] },
        { o: "n", id: 7, p: 6 },
        { o: "s", id: 7, name: "GoneChild", r: [0, 0, 5, 5] },
        { o: "c", id: 2, c: [4, 6, 3] },
      ]);
      const first = await page.evaluate(() => {
        const q = (s) => document.querySelector(s);
        const panel = q('[data-name="Panel"]');
        return {
          order: Array.from(panel.children).filter((e) => e.classList.contains("node")).map((e) => e.dataset.name),
          fill: q('[data-name="Bar"]').dataset.fill,
          clip: q('[data-name="Bar"] .im').style.clipPath,
          tag: q('[data-name="Play"]').tagName,
          label: q('[data-name="Play"]').textContent,
          opacity: getComputedStyle(q('[data-name="Bar"] .im')).opacity,
          panelOpacity: getComputedStyle(panel).opacity,
          barHit: getComputedStyle(q('[data-name="Bar"]')).pointerEvents,
          playHit: getComputedStyle(q('[data-name="Play"]')).pointerEvents,
        };
      });
      assert.deepEqual(first.order, ["Play", "Gone", "Bar"]);
      assert.equal(first.fill, "0.25");
      assert.equal(first.clip, "inset(0px 75% 0px 0px)");
      assert.equal(first.tag, "BUTTON");
      assert.equal(first.label, "Play");
      assert.equal(first.opacity, "0.5", "the group's alpha reaches the pictures below it");
      assert.equal(first.panelOpacity, "1", "the group's element makes no stacking context");
      assert.equal(first.barHit, "none", "a node that is no raycast target lets taps through");
      assert.equal(first.playHit, "auto");
      assert.equal(await page.getByRole("button", { name: "Play" }).count(), 1);

      await apply(page, [
        { o: "d", id: 6 },
        { o: "s", id: 7, name: "Ghost" }, // a removed node: ignored
        { o: "s", id: 4, bt: { in: 0 } },
        { o: "s", id: 3, a: 0 },
        { o: "s", id: 3, im: { sp: "", c: [1, 0.8, 0.2, 1], fm: 1, fa: 0.6, fo: 1, rc: 0, pa: 0 } },
      ]);
      const second = await page.evaluate(() => ({
        gone: !!document.querySelector('[data-name="Gone"], [data-name="GoneChild"], [data-name="Ghost"]'),
        disabled: document.querySelector('[data-name="Play"]').getAttribute("aria-disabled"),
        display: document.querySelector('[data-name="Bar"]').style.display,
        clip: document.querySelector('[data-name="Bar"] .im').style.clipPath,
      }));
      assert.equal(second.gone, false);
      assert.equal(second.disabled, "true");
      assert.equal(second.display, "none");
      assert.equal(second.clip, "inset(0px 0px 0px 40%)");

      // Input: window coordinates become canvas units from the stage's corner.
      const unit = await page.evaluate(() => document.querySelector(".stage").getBoundingClientRect().width / 1080);
      await page.evaluate(() => { window.calls = []; });
      await page.mouse.move(100, 200);
      await page.mouse.down();
      await page.mouse.up();
      await page.keyboard.press("a");
      await page.locator('[data-name="Play"]').focus();
      await page.keyboard.press("Enter");
      const calls = await page.evaluate(() => window.calls);
      const pointers = calls.filter((c) => c[0] === "pointer");
      assert.deepEqual(pointers.map((c) => c[1]), [0, 2], `pointer calls ${JSON.stringify(pointers)}`);
      assert.ok(Math.abs(pointers[0][3] - 100 / unit) < 0.5 && Math.abs(pointers[0][4] - 200 / unit) < 0.5,
        `down at ${pointers[0][3]}, ${pointers[0][4]} for unit ${unit}`);
      const keys = calls.filter((c) => c[0] === "mb_key").map((c) => `${c[1]}:${c[2]}`);
      assert.deepEqual(keys, ["a:1", "a:0"], "Enter on a focused button is not a game key");
      assert.deepEqual(calls.filter((c) => c[0] === "activate").map((c) => c[1]), [4]);
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
];
