// Scenarios of renderer.js parts on hand-written change lists: drawing order
// against the raycast's, pictures by name, tints, fills, nine-slice, text
// looks, mouse buttons and the wheel, the text field, and auto-sized texts
// in a long list.
import assert from "node:assert/strict";
import path from "node:path";

import { apply, rendererPage, rootOp, text } from "./renderer.test.mjs";

const image = (fields = {}) => ({ sp: "", c: [1, 1, 1, 1], fm: 0, fa: 1, fo: 0, rc: 1, pa: 0, ...fields });

// Name of the node the browser finds at a stage point (what it draws on top).
function topmostAt(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const box = document.querySelector(".stage").getBoundingClientRect();
    const unit = box.width / 1080;
    const el = document.elementFromPoint(box.left + sx * unit, box.top + sy * unit);
    const node = el && el.closest(".node");
    return node ? node.dataset.name : null;
  }, [x, y]);
}

async function stagePoint(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const box = document.querySelector(".stage").getBoundingClientRect();
    const unit = box.width / 1080;
    return [box.left + sx * unit, box.top + sy * unit];
  }, [x, y]);
}

const callsOf = (page, name) => page.evaluate((n) => window.calls.filter((c) => c[0] === n), name);

export const scenarios = [
  {
    name: "renderer: drawing order follows the raycast whatever the group alpha",
    slug: "renderer-order",
    async run({ baseUrl, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      await apply(page, [
        await rootOp(page),
        // A faded group holding a sorted node, and a later unsorted sibling
        // over it: the raycast hits the sorted node, so it must draw on top.
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "Faded", r: [0, 0, 600, 600], g: { al: 0.5, in: 1, bl: 1 } },
        { o: "n", id: 3, p: 2 },
        { o: "s", id: 3, name: "Sorted", r: [100, 100, 300, 300], z: 5, im: image({ c: [1, 0, 0, 1] }) },
        { o: "n", id: 4, p: 1 },
        { o: "s", id: 4, name: "Later", r: [0, 0, 600, 600], im: image({ c: [0, 0, 1, 1] }) },
        // A child sorted below 0 draws under its parent's picture.
        { o: "n", id: 5, p: 1 },
        { o: "s", id: 5, name: "Parent", r: [700, 0, 300, 300], im: image({ c: [0, 1, 0, 1] }) },
        { o: "n", id: 6, p: 5 },
        { o: "s", id: 6, name: "Below", r: [0, 0, 300, 300], z: -1, im: image({ c: [1, 1, 0, 1] }) },
        // Plain siblings: the later one on top.
        { o: "n", id: 7, p: 1 },
        { o: "s", id: 7, name: "First", r: [0, 700, 300, 300], im: image() },
        { o: "n", id: 8, p: 1 },
        { o: "s", id: 8, name: "Second", r: [0, 700, 300, 300], im: image() },
      ]);
      assert.equal(await topmostAt(page, 250, 250), "Sorted");
      assert.equal(await topmostAt(page, 50, 50), "Later");
      assert.equal(await topmostAt(page, 850, 150), "Parent");
      assert.equal(await topmostAt(page, 150, 850), "Second");
      const opacity = await page.evaluate(() =>
        getComputedStyle(document.querySelector('[data-name="Sorted"] .im')).opacity);
      assert.equal(opacity, "0.5", "the group's alpha reaches the sorted node's picture");

      // The alpha follows changes and moves between parents.
      await apply(page, [
        { o: "s", id: 2, g: { al: 0.25, in: 1, bl: 1 } },
        { o: "c", id: 1, c: [2, 4, 5, 7, 8, 6] }, // Below leaves Parent for the root
      ]);
      const after = await page.evaluate(() => ({
        sorted: getComputedStyle(document.querySelector('[data-name="Sorted"] .im')).opacity,
      }));
      assert.equal(after.sorted, "0.25");
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
  {
    name: "renderer: pictures by name, flags, tints, radial fill, nine-slice and text looks",
    slug: "renderer-pictures",
    async run({ baseUrl, out, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      await apply(page, [
        await rootOp(page),
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "Flag", r: [40, 40, 128, 128], im: image({ sp: "flags/IL", pa: 1 }) },
        { o: "n", id: 3, p: 1 },
        { o: "s", id: 3, name: "Star", r: [200, 40, 128, 128], im: image({ sp: "star", c: [0.2, 0.6, 1, 1] }) },
        { o: "n", id: 4, p: 1 },
        { o: "s", id: 4, name: "Dial", r: [360, 40, 128, 128],
          im: image({ c: [1, 0.8, 0.2, 1], fm: 3, fa: 0.25, fo: 0 }) },
        { o: "n", id: 5, p: 1 },
        { o: "s", id: 5, name: "Panel", r: [40, 220, 900, 400], im: image({ sp: "panel", sl: [48, 48, 48, 48] }) },
        { o: "n", id: 6, p: 1 },
        { o: "s", id: 6, name: "Title", r: [40, 660, 900, 160],
          t: text("Champion", { fs: 96, c: [1, 1, 1, 1], mt: "outline" }) },
        { o: "n", id: 7, p: 1 },
        { o: "s", id: 7, name: "Missing", r: [40, 860, 100, 100], im: image({ sp: "no-such-picture", c: [1, 0, 0, 1] }) },
        { o: "n", id: 8, p: 1 },
        { o: "s", id: 8, name: "Emoji", r: [200, 860, 100, 100], im: image({ sp: "1F600" }) },
      ]);
      const got = await page.evaluate(() => {
        const layer = (name) => document.querySelector(`[data-name="${name}"] .im`).style;
        const title = document.querySelector('[data-name="Title"] .tx');
        return {
          flag: layer("Flag").backgroundImage,
          star: [layer("Star").backgroundImage, layer("Star").backgroundBlendMode, layer("Star").maskImage],
          dial: layer("Dial").maskImage,
          panel: [layer("Panel").borderImageSource || layer("Panel").borderImage, layer("Panel").borderWidth],
          material: [title.dataset.material, getComputedStyle(title.firstChild).webkitTextStrokeWidth],
          missing: [layer("Missing").backgroundImage, layer("Missing").backgroundColor],
          emoji: layer("Emoji").backgroundImage,
          files: ["flags/IL", "panel", "1f600", "nope"].map((n) => window.marbleth.renderer.pictureFile(n)),
        };
      });
      assert.match(got.flag, /url\("flags\/il\.png"\)/, "a / in a picture name stays a folder");
      assert.match(got.star[0], /ui\/star\.svg/);
      assert.equal(got.star[1], "multiply", "a tint multiplies the picture's colours");
      assert.match(got.star[2], /ui\/star\.svg/, "the picture's own shape cuts the tinted layer");
      // Chromium drops the default "from 0deg" (the top); origin 0 used to start at 180deg.
      assert.match(got.dial, /conic-gradient\((from 0deg, )?rgb\(0, 0, 0\) 90deg/, `radial origin 0 starts at the top: ${got.dial}`);
      assert.match(got.panel[0], /ui\/panel\.svg/);
      assert.equal(got.panel[1], "48px");
      assert.equal(got.material[0], "outline");
      assert.notEqual(got.material[1], "0px");
      assert.deepEqual(got.missing, ["", "rgb(255, 0, 0)"], "a missing picture leaves the tint colour");
      assert.match(got.emoji, /emoji\/1f600\.png/);
      assert.deepEqual(got.files, ["flags/il.png", "ui/panel.svg", "emoji/1f600.png", ""]);
      const flagStatus = await page.evaluate(async () => (await fetch("flags/il.png")).status);
      assert.equal(flagStatus, 200, "the site ships the flag pictures");

      // Switching the look back to plain.
      await apply(page, [{ o: "s", id: 6, t: text("Champion", { fs: 96, c: [1, 1, 1, 1] }) }]);
      assert.equal(await page.evaluate(() =>
        document.querySelector('[data-name="Title"] .tx').dataset.material), undefined);
      await page.screenshot({ path: path.join(out, "05-renderer-pictures.png") });
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
  {
    name: "renderer: only the main mouse button presses; the wheel reaches the game",
    slug: "renderer-mouse",
    async run({ baseUrl, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      await apply(page, [
        await rootOp(page),
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "Target", r: [0, 0, 1080, 1000], im: image() },
      ]);
      const [x, y] = await stagePoint(page, 500, 500);
      const units = await callsOf(page, "units");
      await page.evaluate(() => { window.calls = []; });
      await page.mouse.move(x, y);
      for (const button of ["right", "middle", "left"]) {
        await page.mouse.down({ button });
        await page.mouse.up({ button });
      }
      const pointers = await callsOf(page, "pointer");
      assert.deepEqual(pointers.map((c) => c[1]), [0, 2], `pointer calls ${JSON.stringify(pointers)}`);

      const unit = await page.evaluate(() => document.querySelector(".stage").getBoundingClientRect().width / 1080);
      // Pixels and lines (40 CSS px each), as the browser reports them.
      await page.evaluate(([cx, cy]) => {
        for (const [deltaY, deltaMode] of [[120, 0], [-3, 1]]) {
          document.querySelector(".stage .node").dispatchEvent(
            new WheelEvent("wheel", { deltaY, deltaMode, clientX: cx, clientY: cy, bubbles: true }));
        }
      }, [x, y]);
      const wheels = await callsOf(page, "wheel");
      assert.equal(wheels.length, 2);
      assert.ok(Math.abs(wheels[0][3] - 120 / unit) < 0.01, `wheel ${JSON.stringify(wheels[0])} for unit ${unit}`);
      assert.ok(Math.abs(wheels[1][3] + 120 / unit) < 0.01, `wheel ${JSON.stringify(wheels[1])} for unit ${unit}`);
      assert.ok(Math.abs(wheels[0][1] - 500) < 1 && Math.abs(wheels[0][2] - 500) < 1);
      assert.ok(units.length > 0 && Math.abs(units.at(-1)[1] - 1 / unit) < 1e-3, "the stage scale reaches the game");
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
  {
    name: "renderer: a text field types, filters through the game, submits and ends",
    slug: "renderer-text-input",
    async run({ baseUrl, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      const field = (s, extra = {}) => ({ s, ml: 8, ph: "Your name", kb: "text", fs: 56,
                                          c: [1, 1, 1, 1], al: "L", rtl: 0, ...extra });
      await apply(page, [
        await rootOp(page),
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "NameField", r: [100, 300, 800, 140], im: image({ c: [0.2, 0.2, 0.4, 1] }),
          ti: field("Nora") },
      ]);
      const input = page.locator('[data-name="NameField"] input');
      assert.equal(await input.inputValue(), "Nora");
      assert.equal(await input.getAttribute("maxlength"), "8");
      assert.equal(await input.getAttribute("placeholder"), "Your name");

      await page.evaluate(() => { window.calls = []; });
      const box = await input.boundingBox();
      await page.mouse.click(box.x + 5, box.y + box.height / 2); // at the start of the text
      await page.waitForTimeout(50);
      assert.equal(await input.evaluate((el) => el === document.activeElement), true);
      assert.equal(await input.evaluate((el) => el.selectionStart), 4, "the caret goes to the end on focus");

      await page.keyboard.type("b7");
      await page.keyboard.insertText("xyzxyz"); // a paste: the field's limit cuts it
      const typed = (await callsOf(page, "mb_text_input")).map((c) => [c[2], c[3]]);
      assert.deepEqual(typed[0], [3, "Nora"], "focus first");
      assert.deepEqual(typed.slice(1), [[0, "Norab"], [0, "Norab7"], [0, "Norab7xy"]]);
      assert.deepEqual(await callsOf(page, "mb_key"), [], "keys typed into the field are not game keys");

      // The game refuses the digit and sends its text back.
      await apply(page, [{ o: "s", id: 2, ti: field("Norabxy") }]);
      assert.equal(await input.inputValue(), "Norabxy");
      assert.equal(await input.evaluate((el) => el.selectionStart), 7);

      await page.evaluate(() => { window.calls = []; });
      await page.keyboard.press("Enter");
      const ends = (await callsOf(page, "mb_text_input")).map((c) => c[2]);
      assert.deepEqual(ends, [2, 1], "Enter submits, then the edit ends");
      assert.equal(await input.evaluate((el) => el === document.activeElement), false);
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
  {
    name: "renderer: a 200-cell list of auto-sized texts fits in one batch; hidden texts wait",
    slug: "renderer-fit",
    async run({ baseUrl, log, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      await apply(page, [await rootOp(page)]);
      const measured = await page.evaluate(() => {
        const ops = [{ o: "n", id: 2, p: 1 }, { o: "s", id: 2, name: "List", r: [0, 0, 1080, 1920], a: 0 }];
        let id = 3;
        const words = ["Paris", "Mount Everest", "The Eiffel Tower at night", "Ice cream", "Pyramids of Giza",
                       "A very long name of a place far away", "Rome", "Niagara Falls"];
        const t = (s, fields) => ({ s, fs: 36, au: 1, mn: 20, mx: 80, al: "L", c: [1, 1, 1, 1], sp: 0,
                                    m: [0, 0, 0, 0], rtl: 0, b: 0, w: 1, ...fields });
        for (let i = 0; i < 200; i++) {
          const cell = id++;
          ops.push({ o: "n", id: cell, p: 2 }, { o: "s", id: cell, name: "Cell", r: [20, i * 150, 1040, 140] });
          const title = id++;
          ops.push({ o: "n", id: title, p: cell },
                   { o: "s", id: title, name: "Title", r: [20, 10, 700, 70], t: t(`${i + 1}. ${words[i % 8]}`, { w: 0 }) });
          const line = id++;
          ops.push({ o: "n", id: line, p: cell },
                   { o: "s", id: line, name: "Line", r: [20, 80, 1000, 55],
                     t: t(`${words[(i + 3) % 8]} and ${words[(i + 5) % 8]} again`, {}) });
        }
        const r = window.marbleth.renderer;
        const json = (list) => JSON.stringify({ ops: list });
        const fittedBefore = r.stats.fitted;
        r.apply(json(ops)); // all hidden: nothing is measured
        const whileHidden = r.stats.fitted - fittedBefore;
        r.apply(json([{ o: "s", id: 2, name: "List" }]));
        const idleFrame = r.stats.fitted - fittedBefore;
        const started = performance.now();
        r.apply(json([{ o: "s", id: 2, a: 1 }]));
        const showMs = performance.now() - started;
        const fitted = r.stats.fitted - fittedBefore;
        // Every text inside its box, at the largest size that fits.
        let overflow = 0;
        let notLargest = 0;
        for (const tx of document.querySelectorAll('[data-name="Title"] .tx, [data-name="Line"] .tx')) {
          const tc = tx.firstChild;
          if (tc.offsetWidth > tx.clientWidth + 1 || tc.offsetHeight > tx.clientHeight + 1) overflow++;
          const size = parseFloat(tc.style.fontSize);
          if (size < 80) {
            tc.style.fontSize = size + 2 + "px";
            if (tc.offsetWidth <= tx.clientWidth && tc.offsetHeight <= tx.clientHeight) notLargest++;
            tc.style.fontSize = size + "px";
          }
        }
        // Shown again after a hide: the sizes are known.
        r.apply(json([{ o: "s", id: 2, a: 0 }]));
        r.apply(json([{ o: "s", id: 2, a: 1 }]));
        const refitted = r.stats.fitted - fittedBefore - fitted;
        return { whileHidden, idleFrame, showMs, fitted, overflow, notLargest, refitted,
                 elements: document.querySelectorAll(".node").length };
      });
      // A font that loads re-fits the texts drawn with it, and only those.
      const refit = await page.evaluate(async () => {
        const r = window.marbleth.renderer;
        const t = (s, f) => ({ s, fs: 36, au: 1, mn: 20, mx: 80, al: "L", c: [1, 1, 1, 1], sp: 0,
                               m: [0, 0, 0, 0], rtl: 0, b: 0, w: 0, ...(f ? { f } : {}) });
        r.apply(JSON.stringify({ ops: [
          { o: "n", id: 5000, p: 1 }, { o: "s", id: 5000, name: "Own", r: [0, 0, 400, 80], t: t("Loaded later", "Late Face") },
        ] }));
        const before = r.stats.fitted;
        const face = new FontFace("Late Face", "local('DejaVu Sans'), local('Noto Sans')");
        document.fonts.add(face);
        await face.load();
        await new Promise((resolve) => setTimeout(resolve, 100));
        return r.stats.fitted - before;
      });
      assert.equal(refit, 1, "a loaded font re-fits only the text drawn with it");
      log(`showing 200 cells with 400 auto-sized texts took ${measured.showMs.toFixed(1)} ms`);
      assert.equal(measured.whileHidden, 0, "hidden texts are not measured");
      assert.equal(measured.idleFrame, 0);
      assert.equal(measured.fitted, 400);
      assert.equal(measured.overflow, 0, "a fitted text overflows its box");
      assert.equal(measured.notLargest, 0, "a fitted text could be 2 units larger");
      assert.equal(measured.refitted, 0, "texts shown again are measured again");
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
];
