// Scenarios of renderer.js drawing, checked on the pixels the browser
// paints: tinted nine-slice pictures (panels, bars and the fill moving
// inside a bar; a two-colour picture whose colours the tint multiplies,
// with its fills and alpha).
import assert from "node:assert/strict";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";

import { apply, rendererPage, rootOp } from "./renderer.test.mjs";

const image = (fields = {}) => ({ sp: "", c: [1, 1, 1, 1], fm: 0, fa: 1, fo: 0, rc: 1, pa: 0, ...fields });

// The colours the page shows at stage points, [r, g, b] each, read from a
// screenshot decoded in the page.
async function colours(page, points) {
  const shot = await page.screenshot();
  return page.evaluate(async ([png, stagePoints]) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = document.createElement("canvas");
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const ctx = canvas.getContext("2d");
    ctx.drawImage(bitmap, 0, 0);
    const box = document.querySelector(".stage").getBoundingClientRect();
    const unit = box.width / 1080;
    const px = bitmap.width / window.innerWidth; // device pixels per CSS pixel
    return stagePoints.map(([x, y]) => {
      const d = ctx.getImageData(Math.round((box.left + x * unit) * px), Math.round((box.top + y * unit) * px), 1, 1).data;
      return [d[0], d[1], d[2]];
    });
  }, [shot.toString("base64"), points]);
}

// A 96 x 96 rounded picture (corner radius 24), left half one colour and
// right half another, with transparent corners.
const TWO_TONE_FILE = "ui/e2e-two-tone.svg";
const TWO_TONE_LEFT = [200, 200, 100];
const TWO_TONE_RIGHT = [60, 160, 240];
const hex = (rgb) => "#" + rgb.map((v) => v.toString(16).padStart(2, "0")).join("");
const TWO_TONE_SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">' +
  '<clipPath id="round"><rect width="96" height="96" rx="24"/></clipPath><g clip-path="url(#round)">' +
  `<rect width="48" height="96" fill="${hex(TWO_TONE_LEFT)}"/>` +
  `<rect x="48" width="48" height="96" fill="${hex(TWO_TONE_RIGHT)}"/></g></svg>`;

const near = (got, want, what) =>
  assert.ok(got.every((v, i) => Math.abs(v - want[i]) <= 12), `${what}: [${got}] is not [${want}]`);

export const scenarios = [
  {
    name: "renderer: tinted nine-slice panels and bars draw filled in their tint",
    slug: "renderer-drawing",
    async run({ baseUrl, out, context }) {
      const { page, errors } = await rendererPage(context(), baseUrl);
      const green = [0.18, 0.75, 0.44, 1];
      const surface = [60 / 255, 63 / 255, 122 / 255, 1];
      const accent = [1, 201 / 255, 60 / 255, 1];
      await apply(page, [
        await rootOp(page),
        { o: "n", id: 2, p: 1 },
        { o: "s", id: 2, name: "Backdrop", r: [0, 0, 1080, 1920], im: image({ c: [0, 0, 0, 1] }) },
        // A panel tinted green, sliced at its rounded corners.
        { o: "n", id: 3, p: 1 },
        { o: "s", id: 3, name: "TintedPanel", r: [100, 100, 600, 300], im: image({ sp: "tile", c: green, sl: [24, 24, 24, 24] }) },
        // A progress bar: a tinted bar that clips a tinted fill moved half out.
        { o: "n", id: 4, p: 1 },
        { o: "s", id: 4, name: "Bar", r: [100, 500, 640, 36], mk: 1, im: image({ sp: "bar", c: surface, sl: [16, 16, 16, 16] }) },
        { o: "n", id: 5, p: 4 },
        { o: "s", id: 5, name: "BarFill", r: [-320, 0, 640, 36], im: image({ sp: "bar", c: accent, sl: [16, 16, 16, 16] }) },
      ]);
      await page.waitForTimeout(300); // the pictures load
      await page.screenshot({ path: path.join(out, "renderer-drawing-01-slices.png") });
      const [panelTop, panelLeft, panelMiddle, fillEdge, fillMiddle, barEmpty, barTopEdge] = await colours(page, [
        [400, 106], // the top border strip of the panel, between the corners
        [106, 250], // the left border strip
        [400, 250],
        [105 + 160, 503], // the fill's top edge, inside the bar
        [100 + 160, 518],
        [100 + 480, 518], // the bar's own part, right of the fill
        [100 + 480, 503],
      ]);
      const g = green.slice(0, 3).map((v) => Math.round(v * 255));
      near(panelTop, g, "the tinted panel's top border");
      near(panelLeft, g, "the tinted panel's left border");
      near(panelMiddle, g, "the tinted panel's middle");
      const a = accent.slice(0, 3).map((v) => Math.round(v * 255));
      const s = surface.slice(0, 3).map((v) => Math.round(v * 255));
      near(fillEdge, a, "the bar fill's edge");
      near(fillMiddle, a, "the bar fill's middle");
      near(barEmpty, s, "the bar right of its fill");
      near(barTopEdge, s, "the bar's edge right of its fill");
      assert.deepEqual(errors, []);
      await page.close();
    },
  },
  {
    name: "renderer: a tinted nine-slice picture multiplies its colours by the tint, inside its shape",
    slug: "renderer-drawing-multiply",
    async run({ baseUrl, out, context, site }) {
      // The picture is a file of the served site for this scenario only.
      const file = path.join(site, TWO_TONE_FILE);
      const brokenFile = path.join(site, "ui/e2e-broken.svg");
      mkdirSync(path.dirname(file), { recursive: true });
      writeFileSync(file, TWO_TONE_SVG);
      writeFileSync(brokenFile, "no picture");
      try {
        const { page, errors } = await rendererPage(context(), baseUrl);
        await page.evaluate((name) => window.marbleth.siteFiles.add(name), TWO_TONE_FILE);
        const tint = [1, 0.5, 0.5, 1];
        const panel = (id, name, y, fields) => [
          { o: "n", id, p: 1 },
          { o: "s", id, name, r: [100, y, 600, 300], im: image({ sp: "e2e-two-tone", c: tint, sl: [24, 24, 24, 24], ...fields }) },
        ];
        await apply(page, [
          await rootOp(page),
          { o: "n", id: 2, p: 1 },
          { o: "s", id: 2, name: "Backdrop", r: [0, 0, 1080, 2400], im: image({ c: [0, 0, 0, 1] }) },
          ...panel(3, "Tinted", 100, {}),
          ...panel(4, "HalfSeen", 450, { c: [1, 0.5, 0.5, 0.5] }),
          ...panel(5, "FilledHalfAcross", 800, { fm: 1, fa: 0.5 }),
          ...panel(6, "FilledQuarterRound", 1150, { fm: 3, fa: 0.25, fo: 0 }),
          // The same picture untinted, for its own colours.
          ...panel(7, "Untinted", 1500, { c: [1, 1, 1, 1] }),
        ]);
        await page.waitForTimeout(300); // the picture loads
        await page.screenshot({ path: path.join(out, "renderer-drawing-02-multiply.png") });

        const times = (rgb, f) => rgb.map((v, i) => Math.round(v * f[i]));
        const left = times(TWO_TONE_LEFT, tint);
        const right = times(TWO_TONE_RIGHT, tint);
        const black = [0, 0, 0];
        // [what, stage point, colour]: areas of the centre and of the edge
        // slices, a corner outside the rounded shape, and the fills.
        const cases = [
          ["the left half's middle", [250, 250], left],
          ["the right half's middle", [550, 250], right],
          ["the top edge slice, left half", [250, 110], left],
          ["the right edge slice", [690, 250], right],
          ["a corner outside the shape", [102, 102], black],
          ["a half-transparent tint", [250, 600], times(left, [0.5, 0.5, 0.5])],
          ["inside a fill across", [250, 950], left],
          ["past a fill across", [550, 950], black],
          ["inside a radial fill from the top", [550, 1230], right],
          ["past a radial fill", [250, 1370], black],
          ["the untinted picture", [250, 1650], TWO_TONE_LEFT],
          ["the untinted picture's other half", [550, 1650], TWO_TONE_RIGHT],
        ];
        const got = await colours(page, cases.map((c) => c[1]));
        cases.forEach(([what, , want], i) => near(got[i], want, what));
        assert.ok(Math.abs(got[0][2] - got[1][2]) > 40, `the two colours both read [${got[0]}]`);

        // The tint taken away again, and given to a picture that had none.
        await apply(page, [
          { o: "s", id: 3, im: image({ sp: "e2e-two-tone", c: [1, 1, 1, 1], sl: [24, 24, 24, 24] }) },
          { o: "s", id: 7, im: image({ sp: "e2e-two-tone", c: tint, sl: [24, 24, 24, 24] }) },
        ]);
        await page.waitForTimeout(100);
        const [untintedNow, tintedNow] = await colours(page, [[250, 250], [550, 1650]]);
        near(untintedNow, TWO_TONE_LEFT, "a picture whose tint went white");
        near(tintedNow, right, "a picture tinted later");

        // A picture that cannot be drawn (its file is no image) leaves the
        // node empty, without a frame in the text colour around it.
        await page.evaluate(() => window.marbleth.siteFiles.add("ui/e2e-broken.svg"));
        await apply(page, [
          { o: "s", id: 3, im: image({ sp: "e2e-broken", c: [1, 1, 1, 1], sl: [24, 24, 24, 24] }) },
          { o: "s", id: 7, im: image({ sp: "e2e-broken", c: tint, sl: [24, 24, 24, 24] }) },
        ]);
        await page.waitForTimeout(200);
        const broken = await colours(page, [[110, 250], [400, 110], [110, 1650], [400, 1790], [400, 1650]]);
        broken.forEach((got, i) => near(got, black, `the border of a picture that cannot be drawn (${i})`));
        assert.deepEqual(errors, []);
        await page.close();
      } finally {
        rmSync(file, { force: true });
        rmSync(brokenFile, { force: true });
      }
    },
  },
];
