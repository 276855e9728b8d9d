// Draws the game's node tree as DOM elements and sends the page's input back
// to the game module. The module hands over one change list per frame (only
// what changed; format in docs/renderer-protocol.md); every node becomes an
// absolutely positioned element carrying data-name (the node's name) and
// data-id. Layout is the game's: rectangles arrive computed, in canvas units,
// which are CSS pixels on a stage element scaled to the window.
(function () {
  "use strict";

  const root = (window.marbleth = window.marbleth || {});

  const nodes = new Map(); // node id -> record
  const recordOf = new WeakMap(); // element -> record
  const toFit = new Set(); // records whose auto-sized text waits for fitting

  let game = null; // the wasm module, once started
  let host = null; // #game
  let stage = null; // record of the root node
  let probe = null; // safe-area probe element
  let unitPx = 1; // CSS pixels per canvas unit
  let reportedDpr = 1;
  const stats = { lists: 0, ops: 0, fitted: 0 };

  // Horizontal and vertical placement of each alignment code.
  const ALIGN = {
    TL: ["left", "start"], T: ["center", "start"], TR: ["right", "start"],
    L: ["left", "center"], C: ["center", "center"], R: ["right", "center"],
    BL: ["left", "end"], B: ["center", "end"], BR: ["right", "end"],
  };
  const FLEX = { left: "flex-start", center: "center", right: "flex-end",
                 start: "flex-start", end: "flex-end" };

  // ------------------------------------------------------------- helpers

  function rgba(c, alphaOverride) {
    if (!c) return "";
    const ch = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    const a = alphaOverride === undefined ? c[3] : alphaOverride;
    return `rgba(${ch(c[0])}, ${ch(c[1])}, ${ch(c[2])}, ${Math.min(1, Math.max(0, a))})`;
  }

  function hasSiteFile(name) {
    const files = root.siteFiles;
    return !files || files.size === 0 ? null : files.has(name);
  }

  function emojiCharacters(name) {
    try {
      return String.fromCodePoint(...name.split("-").map((h) => parseInt(h, 16)));
    } catch (e) {
      return "";
    }
  }

  function createRecord(id, tag) {
    const el = document.createElement(tag || "div");
    el.className = "node";
    el.dataset.id = String(id);
    const rec = { id, el, im: null, tint: null, tx: null, tc: null, ti: null, text: null, image: null,
                  parent: null, w: 0, h: 0, hidden: false, fitLater: false,
                  alpha: 1, shownAlpha: 1, imAlpha: 1,
                  isButton: false, rayTarget: false };
    nodes.set(id, rec);
    recordOf.set(el, rec);
    return rec;
  }

  function forget(rec) {
    nodes.delete(rec.id);
    toFit.delete(rec);
  }

  // ------------------------------------------------------------- ops

  function applyRoot(op) {
    let rec = nodes.get(op.id);
    if (!rec) {
      rec = createRecord(op.id);
      rec.el.className = "stage";
      rec.el.dataset.name = "Root";
      host.appendChild(rec.el);
      const message = document.getElementById("boot-message");
      if (message) message.remove();
    }
    stage = rec;
    rec.el.style.width = op.w + "px";
    rec.el.style.height = op.h + "px";
    // Device pixels per unit from the exact sizes (sc is rounded in the list).
    const devicePerUnit = op.w > 0 && op.sw > 0 ? op.sw / op.w : op.sc > 0 ? op.sc : 1;
    unitPx = devicePerUnit / reportedDpr;
    rec.el.style.transform = `scale(${unitPx})`;
    if (game && game._mb_units_per_css_pixel && unitPx > 0) game._mb_units_per_css_pixel(1 / unitPx);
    root.canvas = { width: op.w, height: op.h, scale: op.sc, screenWidth: op.sw,
                    screenHeight: op.sh };
  }

  function applyNew(op) {
    if (nodes.has(op.id)) return;
    const rec = createRecord(op.id);
    const parent = nodes.get(op.p) || stage;
    rec.parent = parent || null;
    rec.shownAlpha = parent ? parent.shownAlpha : 1;
    (parent ? parent.el : host).appendChild(rec.el);
  }

  function applyDelete(op) {
    const rec = nodes.get(op.id);
    if (!rec) return;
    for (const el of rec.el.querySelectorAll(".node")) {
      const child = recordOf.get(el);
      if (child) forget(child);
    }
    forget(rec);
    rec.el.remove();
  }

  // Puts the listed children in order under the node, moving only the
  // elements that are out of place (a moved element would lose focus).
  function applyChildren(op) {
    const parent = nodes.get(op.id);
    if (!parent) return;
    const nextNode = (el) => {
      let n = el;
      while (n && !(n.classList && n.classList.contains("node"))) n = n.nextElementSibling;
      return n;
    };
    let cursor = nextNode(parent.el.firstElementChild);
    for (const id of op.c) {
      const child = nodes.get(id);
      if (!child) continue;
      if (child.parent !== parent) {
        child.parent = parent;
        paintAlpha(child, parent.shownAlpha);
      }
      if (child.el === cursor) {
        cursor = nextNode(cursor.nextElementSibling);
      } else {
        parent.el.insertBefore(child.el, cursor);
      }
    }
  }

  function applySet(op) {
    const rec = nodes.get(op.id);
    if (!rec) return;
    if (op.bt) applyButton(rec, op.bt); // first: it may replace the element
    const el = rec.el;
    if (op.r) {
      const s = el.style;
      s.left = op.r[0] + "px";
      s.top = op.r[1] + "px";
      s.width = op.r[2] + "px";
      s.height = op.r[3] + "px";
      rec.w = op.r[2];
      rec.h = op.r[3];
      if (rec.text && rec.text.au) toFit.add(rec);
    }
    if (op.name !== undefined) el.dataset.name = op.name;
    if (op.a !== undefined) {
      el.style.display = op.a ? "" : "none";
      const wasHidden = rec.hidden;
      rec.hidden = !op.a;
      if (wasHidden && op.a) refitInside(rec);
    }
    if (op.tf) applyTransform(el, op.tf);
    if (op.z !== undefined) el.style.zIndex = op.z === null ? "" : String(op.z);
    if (op.mk !== undefined) el.style.overflow = op.mk ? "hidden" : "";
    if (op.an !== undefined || op.lv !== undefined) applyAccess(el, op);
    if (op.im) applyImage(rec, op.im);
    if (op.t) applyText(rec, op.t);
    if (op.ti) applyTextInput(rec, op.ti);
    if (op.g) applyGroup(rec, op.g);
  }

  function applyTransform(el, tf) {
    const [sx, sy, deg, px, py] = tf;
    const identity = sx === 1 && sy === 1 && !deg;
    el.style.transform = identity ? "" : `rotate(${-deg}deg) scale(${sx}, ${sy})`;
    el.style.transformOrigin = identity ? "" : `${px * 100}% ${py * 100}%`;
  }

  function updateHit(rec) {
    rec.el.classList.toggle("hit", rec.rayTarget || rec.isButton);
  }

  // ------------------------------------------------------------- buttons

  // A button node becomes a real <button>, focusable and named by its text.
  function applyButton(rec, bt) {
    if (!rec.isButton) {
      const old = rec.el;
      const button = document.createElement("button");
      button.type = "button";
      // The style goes over through the CSSOM: the page's policy refuses
      // style attributes set as text.
      for (const attribute of Array.from(old.attributes)) {
        if (attribute.name !== "style") button.setAttribute(attribute.name, attribute.value);
      }
      button.style.cssText = old.style.cssText;
      while (old.firstChild) button.appendChild(old.firstChild);
      old.replaceWith(button);
      rec.el = button;
      rec.isButton = true;
      recordOf.set(button, rec);
    }
    rec.el.setAttribute("aria-disabled", bt.in ? "false" : "true");
    updateHit(rec);
  }

  // ------------------------------------------------------------- accessibility

  // The node's accessible name (what a screen reader says instead of its
  // texts) and the polite live region, whose new texts are read out.
  function applyAccess(el, op) {
    if (op.an !== undefined) {
      if (op.an) el.setAttribute("aria-label", op.an);
      else el.removeAttribute("aria-label");
    }
    if (op.lv !== undefined) {
      if (op.lv) {
        el.setAttribute("role", "status");
        el.setAttribute("aria-live", "polite");
        el.setAttribute("aria-atomic", "true");
      } else {
        el.removeAttribute("role");
        el.removeAttribute("aria-live");
        el.removeAttribute("aria-atomic");
      }
    }
  }

  // ------------------------------------------------------------- images

  // A site path from a picture name: every segment escaped on its own, so a
  // "/" in a name stays a folder separator (and matches files.json and the
  // offline cache) instead of becoming %2F.
  function siteAddress(file) {
    return file.split("/").map(encodeURIComponent).join("/");
  }

  const EMOJI_NAME = /^[0-9a-f]{2,6}(-[0-9a-f]{2,6})*$/i;
  const FLAG_NAME = /^flags\/([a-z]{2})$/i;

  // The site file that draws a picture name, or "" when the site has none
  // (docs/renderer-protocol.md, "Pictures"); also "" while the site's file
  // list is not known.
  function pictureFile(sprite) {
    if (!sprite) return "";
    const flag = FLAG_NAME.exec(sprite);
    const candidates = flag ? ["flags/" + flag[1].toLowerCase() + ".png"]
      : ["ui/" + sprite + ".svg", "sprites/" + sprite + ".png"];
    if (!flag && EMOJI_NAME.test(sprite)) candidates.push("emoji/" + sprite.toLowerCase() + ".png");
    for (const file of candidates) {
      if (hasSiteFile(file) === true) return file;
    }
    return "";
  }

  function picturePath(sprite) {
    const file = pictureFile(sprite);
    return file ? siteAddress(file) : "";
  }

  // Degrees of the radial fill's start, by fill origin (clockwise from the top).
  const RADIAL_FROM = [0, 90, 180, 270];

  function setMask(layer, masks, sizes) {
    const mask = masks.join(", ");
    const size = sizes.join(", ");
    layer.webkitMaskImage = mask;
    layer.maskImage = mask;
    layer.webkitMaskSize = mask ? size : "";
    layer.maskSize = mask ? size : "";
    layer.webkitMaskRepeat = mask ? "no-repeat" : "";
    layer.maskRepeat = mask ? "no-repeat" : "";
    layer.webkitMaskPosition = mask ? "center" : "";
    layer.maskPosition = mask ? "center" : "";
    layer.maskComposite = masks.length > 1 ? "intersect" : "";
    layer.webkitMaskComposite = masks.length > 1 ? "source-in" : "";
  }

  // A tinted nine-slice picture: the layer draws the picture itself and a
  // child multiplies it by the tint. The child is cut to the picture's shape
  // by the same slices as a mask, so the tint darkens only inside it; the
  // layer is isolated, so the multiply blends with the picture alone, not
  // with what is drawn below the node. The layer's clip-path and mask (the
  // fill) and its opacity (group and tint alpha) cut and fade both.
  function tintSlices(rec, c, slices, borders) {
    if (!c) {
      if (rec.tint) {
        rec.tint.remove();
        rec.tint = null;
        rec.im.classList.remove("tinted");
      }
      return;
    }
    if (!rec.tint) {
      rec.tint = document.createElement("div");
      rec.tint.className = "tint";
      rec.im.appendChild(rec.tint);
      rec.im.classList.add("tinted");
    }
    const [l, t, r, b] = borders;
    const s = rec.tint.style;
    // The layer's children stand inside its borders: reach out over them.
    s.inset = `${-t}px ${-r}px ${-b}px ${-l}px`;
    s.backgroundColor = rgba(c, 1);
    s.webkitMaskBoxImage = slices;
  }

  function applyImage(rec, im) {
    if (!rec.im) {
      rec.im = document.createElement("div");
      rec.im.className = "im";
      rec.el.insertBefore(rec.im, rec.el.firstChild);
    }
    rec.image = im;
    const el = rec.el;
    const layer = rec.im.style;
    if (im.sp) el.dataset.sprite = im.sp;
    else delete el.dataset.sprite;

    const c = im.c || [1, 1, 1, 1];
    const picture = im.sp ? picturePath(im.sp) : "";
    const white = c[0] >= 0.999 && c[1] >= 0.999 && c[2] >= 0.999;
    const sliced = !!(picture && im.sl && im.sl.some((v) => v > 0));
    const masks = [];
    const sizes = [];
    layer.backgroundImage = "";
    layer.backgroundColor = "";
    layer.backgroundBlendMode = "";
    rec.imAlpha = 1;
    layer.borderImage = "";
    layer.borderStyle = "";
    layer.borderWidth = "";
    if (!sliced || white) tintSlices(rec, null);
    if (!picture) {
      layer.backgroundColor = rgba(c);
    } else if (sliced) {
      // Nine-slice: corners keep their size, edges and centre stretch.
      const [l, t, r, b] = im.sl;
      const slices = `url("${picture}") ${t} ${r} ${b} ${l} fill / ${t}px ${r}px ${b}px ${l}px stretch`;
      rec.imAlpha = c[3];
      layer.borderStyle = "solid";
      layer.borderWidth = `${t}px ${r}px ${b}px ${l}px`;
      layer.borderImage = slices;
      if (!white) tintSlices(rec, c, slices, [l, t, r, b]);
    } else {
      layer.backgroundImage = `url("${picture}")`;
      rec.imAlpha = c[3];
      if (!white) {
        // A tint multiplies the picture's colours; the picture's own shape
        // (its alpha) cuts the tinted layer.
        layer.backgroundColor = rgba(c, 1);
        layer.backgroundBlendMode = "multiply";
        masks.push(`url("${picture}")`);
        sizes.push(im.pa ? "contain" : "100% 100%");
      }
    }
    rec.im.classList.toggle("pa", !!im.pa);
    setLeafAlpha(rec);

    // Fill: the bar's visible part, also exposed as data-fill.
    const fill = Math.min(1, Math.max(0, im.fa === undefined ? 1 : im.fa));
    const cut = (1 - fill) * 100;
    let clip = "";
    switch (im.fm) {
      case 1:
        clip = im.fo ? `inset(0 0 0 ${cut}%)` : `inset(0 ${cut}% 0 0)`;
        break;
      case 2:
        clip = im.fo ? `inset(0 0 ${cut}% 0)` : `inset(${cut}% 0 0 0)`;
        break;
      case 3:
        if (fill < 1) {
          const from = RADIAL_FROM[im.fo] || 0;
          masks.unshift(`conic-gradient(from ${from}deg, #000 ${fill * 360}deg, transparent 0)`);
          sizes.unshift("100% 100%");
        }
        break;
      default:
        break;
    }
    layer.clipPath = clip;
    setMask(layer, masks, sizes);
    if (im.fm) el.dataset.fill = String(Math.round(fill * 1000) / 1000);
    else delete el.dataset.fill;

    rec.rayTarget = !!im.rc;
    updateHit(rec);
  }

  // ------------------------------------------------------------- groups

  // A canvas group's alpha multiplies into the opacity of every picture,
  // text and field below it, as the game draws it, instead of an opacity on
  // the group's element: that would make the element a stacking context and
  // trap the sorting orders below it (a sorted node would no longer draw
  // above the nodes its taps reach above).
  function applyGroup(rec, g) {
    const el = rec.el;
    const alpha = Math.min(1, Math.max(0, g.al));
    if (alpha !== rec.alpha) {
      rec.alpha = alpha;
      paintAlpha(rec, rec.parent ? rec.parent.shownAlpha : 1);
    }
    el.dataset.alpha = String(alpha);
    if (g.bl) delete el.dataset.pass;
    else el.dataset.pass = "1";
    el.dataset.interactable = g.in ? "1" : "0";
  }

  function setLeafAlpha(rec) {
    const a = rec.shownAlpha;
    if (rec.im) rec.im.style.opacity = a * rec.imAlpha >= 1 ? "" : String(a * rec.imAlpha);
    if (rec.tx) rec.tx.style.opacity = a >= 1 ? "" : String(a);
    if (rec.ti) rec.ti.style.opacity = a >= 1 ? "" : String(a);
  }

  function paintAlpha(rec, inherited) {
    const shown = inherited * rec.alpha;
    if (shown === rec.shownAlpha) return; // nothing below changes either
    rec.shownAlpha = shown;
    setLeafAlpha(rec);
    for (let child = rec.el.firstElementChild; child; child = child.nextElementSibling) {
      const inner = child.classList.contains("node") ? recordOf.get(child) : null;
      if (inner) paintAlpha(inner, shown);
    }
  }

  // ------------------------------------------------------------- text

  // Rich text: <sprite name="1F600"> pictures, <br>, and the simple style
  // tags <b> <i> <u> <s> <color=#rrggbb> <size=N|N%>. Anything else is text.
  const TAG = /<(\/?)(sprite|br|b|i|u|s|color|size)\b([^>]*)>/gi;

  function appendEmoji(parent, name) {
    const file = "emoji/" + name.toLowerCase() + ".png";
    const characters = emojiCharacters(name);
    if (hasSiteFile(file) === false) {
      parent.appendChild(document.createTextNode(characters));
      return;
    }
    // Pictures load on first use (the service worker keeps them): until this
    // one is in, a neutral placeholder holds its place; one that cannot load
    // (offline before it was ever fetched) falls back to the characters.
    const img = document.createElement("img");
    img.className = "emoji loading";
    img.alt = characters;
    img.draggable = false;
    img.decoding = "async";
    img.dataset.emoji = name.toLowerCase();
    img.onload = () => img.classList.remove("loading");
    img.onerror = () => img.replaceWith(document.createTextNode(characters));
    img.src = file;
    if (img.complete && img.naturalWidth > 0) img.classList.remove("loading");
    parent.appendChild(img);
  }

  function attributeValue(attributes) {
    const m = /^\s*=\s*"?([^"]*)"?\s*$/.exec(attributes);
    return m ? m[1].trim() : "";
  }

  function renderRichText(container, source) {
    container.textContent = "";
    const stack = [container];
    const top = () => stack[stack.length - 1];
    let last = 0;
    TAG.lastIndex = 0;
    let m;
    while ((m = TAG.exec(source)) !== null) {
      if (m.index > last) top().appendChild(document.createTextNode(source.slice(last, m.index)));
      last = TAG.lastIndex;
      const closing = m[1] === "/";
      const tag = m[2].toLowerCase();
      const attributes = m[3];
      if (tag === "sprite") {
        const name = /name\s*=\s*"?([^"\s>]+)"?/i.exec(attributes);
        if (name) appendEmoji(top(), name[1]);
        continue;
      }
      if (tag === "br") {
        top().appendChild(document.createElement("br"));
        continue;
      }
      if (closing) {
        if (stack.length > 1 && top().dataset.tag === tag) stack.pop();
        continue;
      }
      let el;
      if (tag === "color" || tag === "size") {
        el = document.createElement("span");
        const value = attributeValue(attributes);
        if (tag === "color") el.style.color = value;
        else el.style.fontSize = /%$/.test(value) ? value : /em$/.test(value) ? value : (parseFloat(value) || 0) + "px";
      } else {
        el = document.createElement(tag);
      }
      el.dataset.tag = tag;
      top().appendChild(el);
      stack.push(el);
    }
    if (last < source.length) top().appendChild(document.createTextNode(source.slice(last)));
  }

  function applyText(rec, t) {
    if (!rec.tx) {
      rec.tx = document.createElement("div");
      rec.tx.className = "tx";
      rec.tc = document.createElement("span");
      rec.tc.className = "tc";
      rec.tx.appendChild(rec.tc);
      rec.el.insertBefore(rec.tx, rec.im ? rec.im.nextSibling : rec.el.firstChild);
      setLeafAlpha(rec);
    }
    const previous = rec.text || {};
    rec.text = t;
    const tx = rec.tx;
    const tc = rec.tc;
    if (t.s !== previous.s) renderRichText(tc, t.s || "");
    const m = t.m || [0, 0, 0, 0];
    tx.style.left = m[0] + "px";
    tx.style.top = m[1] + "px";
    tx.style.right = m[2] + "px";
    tx.style.bottom = m[3] + "px";
    const [h, v] = ALIGN[t.al] || ALIGN.C;
    tx.style.justifyContent = FLEX[h];
    tx.style.alignItems = FLEX[v];
    tc.style.textAlign = h;
    tc.style.color = rgba(t.c);
    tc.style.letterSpacing = t.sp ? t.sp / 100 + "em" : "";
    tc.style.fontWeight = t.b ? "bold" : "";
    tx.classList.toggle("nowrap", !t.w);
    // Characters in string order, laid out from the right.
    tc.style.direction = t.rtl ? "rtl" : "ltr";
    // Characters are drawn in string order: the game has already put
    // right-to-left text (shaped Arabic, fixed Hebrew digits) in display order.
    tc.style.unicodeBidi = "bidi-override";
    if (t.f) {
      rec.el.dataset.font = t.f;
      tc.style.fontFamily = `"${t.f.replace(/["\\]/g, "")}", var(--mb-fonts)`;
    } else {
      delete rec.el.dataset.font;
      tc.style.fontFamily = "";
    }
    // Named looks (styles.css): plain, outline, glow, ...
    if (t.mt && t.mt !== "plain") tx.dataset.material = t.mt;
    else delete tx.dataset.material;
    if (t.au) {
      toFit.add(rec);
    } else {
      toFit.delete(rec);
      rec.fitLater = false;
      tc.style.fontSize = t.fs + "px";
    }
  }

  function refitInside(rec) {
    if (rec.fitLater) toFit.add(rec);
    for (const el of rec.el.querySelectorAll(".node")) {
      const inner = recordOf.get(el);
      if (inner && inner.fitLater) toFit.add(inner);
    }
  }

  function isShown(rec) {
    for (let r = rec; r; r = r.parent) {
      if (r.hidden) return false;
    }
    return true;
  }

  // Auto-size: the largest size from the text's maximum down to its minimum
  // at which the text fits inside the margins. Texts are fitted together,
  // once per change list: every size is written, then every size is read, so
  // the page lays out once per step instead of once per text. The box comes
  // from the node's rectangle (no read), and results are kept by text, box
  // and font, so a text shown again in a box of the same size costs nothing.
  const fitCache = new Map();
  const FIT_CACHE_LIMIT = 4000;
  const SEARCH_STEPS = 6;

  function fitKey(rec, box) {
    const t = rec.text;
    return [t.s, box[0], box[1], t.mn, t.mx, t.f || "", t.b ? 1 : 0, t.w ? 1 : 0, t.sp || 0,
            t.mt || ""].join("\u0001");
  }

  function textBox(rec) {
    const m = rec.text.m || [0, 0, 0, 0];
    return [rec.w - m[0] - m[2], rec.h - m[1] - m[3]];
  }

  function quarter(size) {
    return Math.floor(size * 4) / 4;
  }

  // Plain texts (no markup, no hyphens, no scripts that break between any
  // two characters) are measured on a canvas with the same font: no layout
  // at all. Their lines break as the page breaks them (pre-wrap,
  // break-word): at spaces, inside a word only when it is wider than the box.
  const PLAIN_TEXT = /^[^<&\t\-\u00ad\u2010-\u2015\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]*$/;
  const LINE_HEIGHT = 1.15; // styles.css, .node > .tx
  let measureContext = null;
  let fontStack = "";
  let measuredFont = "";
  const widthCache = new Map(); // font and piece -> width at the reference size
  const WIDTH_CACHE_LIMIT = 20000;

  function measurer() {
    if (!measureContext) {
      measureContext = document.createElement("canvas").getContext("2d");
      fontStack = getComputedStyle(document.body).getPropertyValue("--mb-fonts").trim() || "sans-serif";
    }
    return measureContext;
  }

  // Widths at a reference size; an advance grows in proportion to the size
  // (letter spacing is in em), so the search below needs no more measuring.
  const REFERENCE_SIZE = 100;

  function measurePlain(job) {
    const t = job.rec.text;
    const ctx = measurer();
    const family = t.f ? `"${t.f.replace(/["\\]/g, "")}", ${fontStack}` : fontStack;
    const font = `${t.b ? "bold " : ""}${REFERENCE_SIZE}px ${family}`;
    const spacing = t.sp ? t.sp + "px" : "0px";
    const fontKey = font + "|" + spacing;
    if (fontKey !== measuredFont) {
      ctx.font = font;
      if ("letterSpacing" in ctx) ctx.letterSpacing = spacing;
      measuredFont = fontKey;
    }
    const measure = (piece) => {
      const key = fontKey + "\u0001" + piece;
      let width = widthCache.get(key);
      if (width === undefined) {
        width = ctx.measureText(piece).width;
        if (widthCache.size >= WIDTH_CACHE_LIMIT) widthCache.clear();
        widthCache.set(key, width);
      }
      return width;
    };
    const paragraphs = [];
    for (const paragraph of (t.s || "").split("\n")) {
      if (!t.w) {
        paragraphs.push(measure(paragraph));
        continue;
      }
      const tokens = [];
      for (const token of paragraph.match(/[^ ]+ *| +/g) || []) {
        const word = token.replace(/ +$/, "");
        const wordWidth = word ? measure(word) : 0;
        tokens.push({ word, wordWidth, width: token === word ? wordWidth : measure(token), chars: null,
                      measureChars: () => Array.from(word, measure) });
      }
      paragraphs.push(tokens);
    }
    return paragraphs;
  }

  function plainFits(job, paragraphs, size) {
    const k = size / REFERENCE_SIZE;
    const width = (job.box[0] + 0.5) / k; // the box at the reference size
    let lines = 0;
    for (const paragraph of paragraphs) {
      lines++;
      if (!job.rec.text.w) {
        if (paragraph > width) return false;
        continue;
      }
      let line = 0;
      for (const token of paragraph) {
        if (line > 0 && line + token.wordWidth > width) {
          lines++;
          line = 0;
        }
        if (token.wordWidth > width) {
          // Wider than the box: broken between characters.
          if (!token.chars) token.chars = token.measureChars();
          for (const w of token.chars) {
            if (line > 0 && line + w > width) {
              lines++;
              line = 0;
            }
            line += w;
          }
          line += token.width - token.wordWidth;
        } else {
          line += token.width;
        }
      }
    }
    const height = lines * Math.ceil(size * LINE_HEIGHT * 64) / 64;
    return height <= job.box[1] + 0.5;
  }

  function fitOnCanvas(job) {
    const paragraphs = measurePlain(job);
    if (plainFits(job, paragraphs, job.hi)) return job.hi;
    if (!plainFits(job, paragraphs, job.lo)) return job.lo;
    let lo = job.lo;
    let hi = job.hi;
    while (hi - lo > 0.25) {
      const mid = (lo + hi) / 2;
      if (plainFits(job, paragraphs, mid)) lo = mid;
      else hi = mid;
    }
    return quarter(lo);
  }

  function fitBatch(jobs) {
    const inDom = [];
    for (const job of jobs) {
      if (PLAIN_TEXT.test(job.rec.text.s || "")) job.size = fitOnCanvas(job);
      else inDom.push(job);
    }
    if (inDom.length) fitInDom(inDom);
    for (const job of jobs) {
      job.rec.tc.style.fontSize = job.size + "px";
      if (fitCache.size >= FIT_CACHE_LIMIT) fitCache.clear();
      fitCache.set(job.key, job.size);
    }
  }

  // Texts with markup or pictures: measured in the page, every text of the
  // batch in step, so each step lays the page out once.
  function fitInDom(jobs) {
    const fits = (job) => job.rec.tc.offsetWidth <= job.box[0] + 0.5 &&
                          job.rec.tc.offsetHeight <= job.box[1] + 0.5;
    for (const job of jobs) job.rec.tc.style.fontSize = job.hi + "px";
    const searching = [];
    for (const job of jobs) {
      if (fits(job)) {
        job.size = job.hi;
        continue;
      }
      const tc = job.rec.tc;
      if (!job.rec.text.w) {
        // One line: its extent grows in proportion to the size.
        const scale = Math.min(job.box[0] / Math.max(1, tc.offsetWidth),
                               job.box[1] / Math.max(1, tc.offsetHeight));
        job.size = Math.max(job.lo, quarter(job.hi * scale));
      } else {
        searching.push(job);
      }
    }
    // Wrapped text: a binary search, every text of the batch in step.
    for (let step = 0; step < SEARCH_STEPS && searching.length; step++) {
      for (const job of searching) job.rec.tc.style.fontSize = (job.lo + job.hi) / 2 + "px";
      for (const job of searching) {
        const mid = (job.lo + job.hi) / 2;
        if (fits(job)) job.lo = mid;
        else job.hi = mid;
      }
    }
    for (const job of searching) job.size = quarter(job.lo);
  }

  function fitPending() {
    if (toFit.size === 0) return;
    const jobs = [];
    for (const rec of toFit) {
      if (!rec.text || !rec.text.au || !nodes.has(rec.id)) continue;
      if (!isShown(rec)) {
        rec.fitLater = true; // fitted when shown; nothing to do meanwhile
        continue;
      }
      rec.fitLater = false;
      const box = textBox(rec);
      const t = rec.text;
      const lo = Math.min(t.mn, t.mx);
      const hi = Math.max(t.mn, t.mx);
      if (box[0] <= 0 || box[1] <= 0) {
        rec.tc.style.fontSize = lo + "px";
        continue;
      }
      const key = fitKey(rec, box);
      const known = fitCache.get(key);
      if (known !== undefined) {
        rec.tc.style.fontSize = known + "px";
        continue;
      }
      jobs.push({ rec, box, key, lo, hi, size: lo });
    }
    toFit.clear();
    if (jobs.length) fitBatch(jobs);
    stats.fitted += jobs.length;
  }

  function refitAll() {
    fitCache.clear();
    widthCache.clear();
    for (const rec of nodes.values()) {
      if (rec.text && rec.text.au) toFit.add(rec);
    }
    fitPending();
  }

  // A font that finished loading changes only the texts drawn with it: the
  // ones whose family list names it and that hold a character in its range.
  function parseRanges(unicodeRange) {
    const ranges = [];
    for (const part of String(unicodeRange || "U+0-10FFFF").split(",")) {
      const m = /U\+([0-9a-f?]+)(?:-([0-9a-f]+))?/i.exec(part.trim());
      if (!m) continue;
      const from = parseInt(m[1].replace(/\?/g, "0"), 16);
      const to = m[2] ? parseInt(m[2], 16) : parseInt(m[1].replace(/\?/g, "f"), 16);
      ranges.push([from, to]);
    }
    return ranges;
  }

  function usesRanges(text, ranges) {
    for (const ch of text) {
      const cp = ch.codePointAt(0);
      for (const [from, to] of ranges) if (cp >= from && cp <= to) return true;
    }
    return false;
  }

  function familyName(family) {
    return String(family).trim().replace(/^["']|["']$/g, "").toLowerCase();
  }

  let defaultFamilies = null;

  function refitForFonts(faces) {
    if (!defaultFamilies) {
      const stack = getComputedStyle(document.body).getPropertyValue("--mb-fonts") ||
                    getComputedStyle(document.body).fontFamily;
      defaultFamilies = new Set(stack.split(",").map(familyName));
    }
    const loaded = Array.from(faces || []).map((face) => ({
      family: familyName(face.family), ranges: parseRanges(face.unicodeRange) }));
    if (!loaded.length) return;
    fitCache.clear();
    widthCache.clear();
    for (const rec of nodes.values()) {
      const t = rec.text;
      if (!t || !t.au) continue;
      const own = t.f ? familyName(t.f) : "";
      const hit = loaded.some((face) => (face.family === own || defaultFamilies.has(face.family)) &&
                                        usesRanges(t.s || "", face.ranges));
      if (hit) toFit.add(rec);
    }
    fitPending();
  }

  // ------------------------------------------------------------- text input

  // A text input node holds a real <input>, so a phone opens its keyboard
  // and pastes work. The game filters what arrives (mb_text_input) and sends
  // the accepted text back; a rejected character disappears at once.
  const INPUT_CHANGED = 0;
  const INPUT_END_EDIT = 1;
  const INPUT_SUBMIT = 2;
  const INPUT_FOCUS = 3;

  function sendTextInput(rec, kind) {
    if (!game) return;
    game.ccall("mb_text_input", null, ["number", "number", "string"], [rec.id, kind, rec.ti.value]);
  }

  function caretToEnd(input) {
    const end = input.value.length;
    try { input.setSelectionRange(end, end); } catch (e) { /* not a text type */ }
  }

  function createTextInput(rec) {
    const input = document.createElement("input");
    input.className = "ti";
    input.type = "text";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("enterkeyhint", "done");
    input.dataset.id = String(rec.id);
    input.addEventListener("input", () => sendTextInput(rec, INPUT_CHANGED));
    input.addEventListener("focus", () => {
      sendTextInput(rec, INPUT_FOCUS);
      // After the browser has placed the caret where the tap was.
      setTimeout(() => caretToEnd(input), 0);
    });
    input.addEventListener("blur", () => sendTextInput(rec, INPUT_END_EDIT));
    input.addEventListener("keydown", (ev) => {
      if (ev.key !== "Enter" || ev.isComposing) return;
      ev.preventDefault();
      sendTextInput(rec, INPUT_SUBMIT);
      input.blur();
    });
    const before = rec.tx ? rec.tx.nextSibling : rec.im ? rec.im.nextSibling : rec.el.firstChild;
    rec.el.insertBefore(input, before);
    rec.ti = input;
    rec.el.classList.add("hit");
    setLeafAlpha(rec);
  }

  function applyTextInput(rec, ti) {
    if (!rec.ti) createTextInput(rec);
    const input = rec.ti;
    if (input.value !== ti.s) {
      input.value = ti.s;
      if (document.activeElement === input) caretToEnd(input);
    }
    if (ti.ml > 0) input.maxLength = ti.ml;
    else input.removeAttribute("maxlength");
    input.placeholder = ti.ph || "";
    input.inputMode = ti.kb || "text";
    const s = input.style;
    s.fontSize = (ti.fs || 36) + "px";
    s.color = rgba(ti.c);
    s.textAlign = { L: "left", C: "center", R: "right" }[ti.al] || "left";
    s.direction = ti.rtl ? "rtl" : "";
  }

  // ------------------------------------------------------------- apply

  function apply(json) {
    let list;
    try {
      list = JSON.parse(json);
    } catch (error) {
      console.error("marbleth: change list is not JSON", error);
      return;
    }
    for (const op of list.ops || []) {
      try {
        switch (op.o) {
          case "root": applyRoot(op); break;
          case "n": applyNew(op); break;
          case "s": applySet(op); break;
          case "c": applyChildren(op); break;
          case "d": applyDelete(op); break;
          default: break;
        }
      } catch (error) {
        console.error("marbleth: change list op failed", op, error);
      }
    }
    stats.lists++;
    stats.ops += (list.ops || []).length;
    try {
      fitPending();
    } catch (error) {
      console.error("marbleth: text fitting failed", error);
    }
  }

  // ------------------------------------------------------------- input

  function canvasPoint(ev) {
    const box = stage.el.getBoundingClientRect();
    return [(ev.clientX - box.left) / unitPx, (ev.clientY - box.top) / unitPx];
  }

  const pressed = new Set(); // pointer ids between down and up

  function insideGame(target) {
    return !!(target && host && (target === host || host.contains(target)));
  }

  function pointer(kind) {
    return (ev) => {
      if (!game || !stage) return;
      // Only the main button presses: right and middle clicks press nothing.
      if (kind === 0 && ev.pointerType === "mouse" && ev.button !== 0) return;
      // A press on what the page shows above the game (an advert, the review
      // dialog) is that layer's own: captured for the game, its release and
      // click would never reach the layer's buttons.
      if (kind === 0 && !insideGame(ev.target)) return;
      // Hovering moves mean nothing to the game.
      if (kind === 0) pressed.add(ev.pointerId);
      else if (!pressed.has(ev.pointerId)) return;
      else if (kind !== 1) pressed.delete(ev.pointerId);
      const [x, y] = canvasPoint(ev);
      if (kind === 0 && host.setPointerCapture) {
        try { host.setPointerCapture(ev.pointerId); } catch (e) { /* not capturable */ }
      }
      game._mb_pointer(kind, ev.pointerId, x, y);
    };
  }

  // Wheel turns in canvas units (lines and pages converted from CSS pixels).
  function wheel(ev) {
    if (!game || !stage || !game._mb_wheel) return;
    const lines = ev.deltaMode === 1 ? 40 : ev.deltaMode === 2 ? window.innerHeight : 1;
    const [x, y] = canvasPoint(ev);
    game._mb_wheel(x, y, (ev.deltaY * lines) / unitPx);
  }

  function typingInField(ev) {
    const t = ev.target;
    return !!(t && t.classList && t.classList.contains("ti"));
  }

  function focusedNodeButton(ev) {
    const t = ev.target;
    return t && t.closest ? t.closest("button.node") : null;
  }

  function key(down) {
    return (ev) => {
      if (!game || ev.ctrlKey || ev.metaKey || ev.altKey) return;
      // Keys typed into a text field are the field's, not the game's.
      if (typingInField(ev)) return;
      // Enter and Space on a focused button activate it (through its click).
      if ((ev.key === "Enter" || ev.key === " ") && focusedNodeButton(ev)) return;
      game.ccall("mb_key", null, ["string", "number"], [ev.key, down ? 1 : 0]);
      if (ev.key === "Backspace" || ev.key === " ") ev.preventDefault();
    };
  }

  // The browser's back gesture (and back button) is the game's back key.
  // One history entry of the game's own stays on top of the page's: going
  // back from it reaches popstate, which sends Escape (what the game does on
  // back: close a pop-up, the store, or go one screen back) and puts the
  // entry back, so back never leaves the page, on the main screen neither.
  // The entry is added on the first tap or key, since browsers skip
  // entries a page added without any user action.
  const BACK_ENTRY = "marbleth-back";

  function onBackEntry() {
    return !!(history.state && history.state.marbleth === BACK_ENTRY);
  }

  function pushBackEntry() {
    if (!onBackEntry()) history.pushState({ marbleth: BACK_ENTRY }, "");
  }

  function attachBack() {
    if (!window.history || typeof history.pushState !== "function") return;
    const first = () => {
      window.removeEventListener("pointerdown", first, true);
      window.removeEventListener("keydown", first, true);
      pushBackEntry();
    };
    window.addEventListener("pointerdown", first, true);
    window.addEventListener("keydown", first, true);
    window.addEventListener("popstate", () => {
      if (onBackEntry()) return; // forward again onto our entry: nothing to do
      if (game) {
        game.ccall("mb_key", null, ["string", "number"], ["Escape", 1]);
        game.ccall("mb_key", null, ["string", "number"], ["Escape", 0]);
      }
      pushBackEntry();
    });
  }

  function reportSize() {
    if (!game) return;
    const dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth;
    const h = window.innerHeight;
    const inset = getComputedStyle(probe);
    const top = parseFloat(inset.paddingTop) || 0;
    const right = parseFloat(inset.paddingRight) || 0;
    const bottom = parseFloat(inset.paddingBottom) || 0;
    const left = parseFloat(inset.paddingLeft) || 0;
    reportedDpr = dpr;
    game._mb_resize(Math.round(w * dpr), Math.round(h * dpr), dpr,
                    left * dpr, bottom * dpr,
                    Math.max(0, w - left - right) * dpr, Math.max(0, h - top - bottom) * dpr);
  }

  function attachInput() {
    const options = { capture: true };
    window.addEventListener("pointerdown", pointer(0), options);
    window.addEventListener("pointermove", pointer(1), options);
    window.addEventListener("pointerup", pointer(2), options);
    window.addEventListener("pointercancel", pointer(3), options);
    // Keep focus where it was on a mouse press, so typed keys go to the game.
    window.addEventListener("mousedown", (ev) => {
      if (typingInField(ev)) return;
      if (ev.target && ev.target.closest && ev.target.closest(".stage")) ev.preventDefault();
    }, options);
    window.addEventListener("contextmenu", (ev) => ev.preventDefault());
    // Keyboard and assistive-technology activation of a button: a click with
    // no pointer press behind it (detail 0).
    window.addEventListener("click", (ev) => {
      const button = focusedNodeButton(ev);
      if (button && game && ev.detail === 0) game._mb_activate(Number(button.dataset.id));
    }, options);
    window.addEventListener("wheel", wheel, { passive: true });
    window.addEventListener("keydown", key(true));
    window.addEventListener("keyup", key(false));
    window.addEventListener("resize", reportSize);
    // The module writes the saved files back to IndexedDB on pause and quit.
    document.addEventListener("visibilitychange", () => {
      if (game) game._mb_visibility(document.hidden ? 1 : 0);
    });
    window.addEventListener("pagehide", () => {
      if (game) game._mb_quit();
    });
    window.addEventListener("pageshow", (ev) => {
      if (ev.persisted && game) game._mb_visibility(0);
    });
    if (document.fonts && document.fonts.ready) {
      document.fonts.ready.then(refitAll);
      document.fonts.addEventListener("loadingdone", (ev) => refitForFonts(ev.fontfaces));
    }
  }

  // Called by the module before its first frame.
  function start(module) {
    game = module;
    host = document.getElementById("game") || document.body;
    probe = document.createElement("div");
    probe.id = "safe-area-probe";
    document.body.appendChild(probe);
    attachInput();
    attachBack();
    reportSize();
    measurer();
  }

  function showFailure(text) {
    const message = document.getElementById("boot-message") || document.createElement("p");
    message.id = "boot-message";
    message.textContent = text;
    if (!message.parentNode) document.body.appendChild(message);
  }

  root.renderer = { start, apply, refitAll, stats, pictureFile };

  // Settings read by game.js when it loads. The module's file names carry
  // the build id; index.html names the wasm file beside the script.
  window.Module = Object.assign(window.Module || {}, {
    onAbort: (what) => showFailure("Marbleth stopped: " + what),
    locateFile: (file, prefix) => {
      const script = document.querySelector("script[data-wasm]"); // parsed after this file
      return (prefix || "") + (script && file.endsWith(".wasm") ? script.dataset.wasm : file);
    },
  });

  // The module is compiled from here, while game.js still loads and runs,
  // instead of after it: a start from the cache waits for the two together,
  // not one after the other. The site build names the module in a preload
  // link of the page's head.
  const wasmLink = document.querySelector('link[rel="preload"][href$=".wasm"]');
  if (wasmLink && WebAssembly.compileStreaming) {
    const address = wasmLink.href;
    const compiled = WebAssembly.compileStreaming(fetch(address, { credentials: "same-origin" }));
    compiled.catch(() => {}); // handled when the module asks for it
    window.Module.instantiateWasm = (imports, receive) => {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch(() => fetch(address, { credentials: "same-origin" })
          .then((response) => response.arrayBuffer())
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => receive(result.instance, result.module)))
        .catch((error) => showFailure("Marbleth could not start: " + error));
      return {};
    };
  }

  // The service worker (sw.js). A build that finished installing during an
  // earlier visit takes over now, at the start: the page loads again from it
  // before the game boots (root.buildReady holds the boot until then).
  // Without a waiting build, or when another page of the game still runs the
  // old one, the game boots at once.
  root.buildReady = Promise.resolve();
  if ("serviceWorker" in navigator && window.isSecureContext) {
    const sw = navigator.serviceWorker;
    root.buildReady = sw.getRegistration().then((registration) => {
      if (!registration || !registration.waiting || !sw.controller) return;
      return new Promise((resolve) => {
        sw.addEventListener("controllerchange", () => location.reload(), { once: true });
        sw.addEventListener("message", (ev) => {
          if (ev.data && ev.data.type === "staying") resolve();
        });
        registration.waiting.postMessage({ type: "activate" });
        setTimeout(resolve, 3000); // the worker did not answer: play on
      });
    }).catch(() => {});
    window.addEventListener("load", () => {
      sw.register("sw.js").catch((error) => {
        console.warn("marbleth: service worker not registered", error);
      });
    });
  }
})();
