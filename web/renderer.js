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
  const stats = { lists: 0, ops: 0 };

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
    const rec = { id, el, im: null, tx: null, tc: null, text: null, image: null,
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
    root.canvas = { width: op.w, height: op.h, scale: op.sc, screenWidth: op.sw,
                    screenHeight: op.sh };
  }

  function applyNew(op) {
    if (nodes.has(op.id)) return;
    const rec = createRecord(op.id);
    const parent = nodes.get(op.p) || stage;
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
      if (rec.text && rec.text.au) toFit.add(rec);
    }
    if (op.name !== undefined) el.dataset.name = op.name;
    if (op.a !== undefined) {
      el.style.display = op.a ? "" : "none";
      if (op.a) refitInside(rec);
    }
    if (op.tf) applyTransform(el, op.tf);
    if (op.z !== undefined) el.style.zIndex = op.z === null ? "" : String(op.z);
    if (op.mk !== undefined) el.style.overflow = op.mk ? "hidden" : "";
    if (op.im) applyImage(rec, op.im);
    if (op.t) applyText(rec, op.t);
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
      for (const attribute of Array.from(old.attributes)) {
        button.setAttribute(attribute.name, attribute.value);
      }
      while (old.firstChild) button.appendChild(old.firstChild);
      old.replaceWith(button);
      rec.el = button;
      rec.isButton = true;
      recordOf.set(button, rec);
    }
    rec.el.setAttribute("aria-disabled", bt.in ? "false" : "true");
    updateHit(rec);
  }

  // ------------------------------------------------------------- images

  function picturePath(sprite) {
    const name = "sprites/" + sprite + ".png";
    return hasSiteFile(name) ? "sprites/" + encodeURIComponent(sprite) + ".png" : "";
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
    let masks = [];
    layer.backgroundImage = "";
    layer.backgroundColor = "";
    layer.opacity = "";
    if (!picture) {
      layer.backgroundColor = rgba(c);
    } else if (white) {
      layer.backgroundImage = `url("${picture}")`;
      layer.opacity = String(c[3]);
    } else {
      // A tinted picture: its shape filled with the tint.
      layer.backgroundColor = rgba(c, 1);
      layer.opacity = String(c[3]);
      masks.push(`url("${picture}")`);
    }
    rec.im.classList.toggle("pa", !!im.pa);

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
          const from = [180, 90, 0, 270][im.fo] || 180;
          masks.unshift(`conic-gradient(from ${from}deg, #000 ${fill * 360}deg, transparent 0)`);
        }
        break;
      default:
        break;
    }
    layer.clipPath = clip;
    const mask = masks.join(", ");
    const size = masks.map((m) => (m.startsWith("url") ? (im.pa ? "contain" : "100% 100%") : "100% 100%")).join(", ");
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
    if (im.fm) el.dataset.fill = String(Math.round(fill * 1000) / 1000);
    else delete el.dataset.fill;

    rec.rayTarget = !!im.rc;
    updateHit(rec);
  }

  // ------------------------------------------------------------- groups

  function applyGroup(rec, g) {
    const el = rec.el;
    el.style.opacity = g.al >= 1 ? "" : String(Math.max(0, g.al));
    if (g.bl) delete el.dataset.pass;
    else el.dataset.pass = "1";
    el.dataset.interactable = g.in ? "1" : "0";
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
    const img = document.createElement("img");
    img.className = "emoji";
    img.alt = characters;
    img.draggable = false;
    img.decoding = "async";
    img.dataset.emoji = name.toLowerCase();
    img.onerror = () => img.replaceWith(document.createTextNode(characters));
    img.src = file;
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
    tc.style.direction = t.rtl ? "rtl" : "";
    tc.style.unicodeBidi = t.rtl ? "bidi-override" : "";
    if (t.f) rec.el.dataset.font = t.f;
    else delete rec.el.dataset.font;
    if (t.au) {
      toFit.add(rec);
    } else {
      toFit.delete(rec);
      tc.style.fontSize = t.fs + "px";
    }
  }

  function refitInside(rec) {
    if (rec.text && rec.text.au) toFit.add(rec);
    for (const el of rec.el.querySelectorAll(".node")) {
      const inner = recordOf.get(el);
      if (inner && inner.text && inner.text.au) toFit.add(inner);
    }
  }

  // Auto-size: the largest size from the text's maximum down to its minimum
  // at which the text fits inside the margins. False while not shown.
  function fitText(rec) {
    const t = rec.text;
    const tx = rec.tx;
    const tc = rec.tc;
    const width = tx.clientWidth;
    const height = tx.clientHeight;
    if (width === 0 && height === 0 && !tx.getClientRects().length) return false;
    const fits = (size) => {
      tc.style.fontSize = size + "px";
      return tc.offsetWidth <= width + 0.5 && tc.offsetHeight <= height + 0.5;
    };
    let lo = Math.min(t.mn, t.mx);
    let hi = Math.max(t.mn, t.mx);
    if (!fits(hi)) {
      if (fits(lo)) {
        for (let i = 0; i < 8 && hi - lo > 0.25; i++) {
          const mid = (lo + hi) / 2;
          if (fits(mid)) lo = mid;
          else hi = mid;
        }
      }
      tc.style.fontSize = Math.floor(lo * 4) / 4 + "px";
    }
    return true;
  }

  function fitPending() {
    for (const rec of Array.from(toFit)) {
      if (!rec.text || !rec.text.au || !nodes.has(rec.id)) {
        toFit.delete(rec);
      } else if (fitText(rec)) {
        toFit.delete(rec);
      }
    }
  }

  function refitAll() {
    for (const rec of nodes.values()) {
      if (rec.text && rec.text.au) toFit.add(rec);
    }
    fitPending();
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

  function pointer(kind) {
    return (ev) => {
      if (!game || !stage) return;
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

  function focusedNodeButton(ev) {
    const t = ev.target;
    return t && t.closest ? t.closest("button.node") : null;
  }

  function key(down) {
    return (ev) => {
      if (!game || ev.ctrlKey || ev.metaKey || ev.altKey) return;
      // Enter and Space on a focused button activate it (through its click).
      if ((ev.key === "Enter" || ev.key === " ") && focusedNodeButton(ev)) return;
      game.ccall("mb_key", null, ["string", "number"], [ev.key, down ? 1 : 0]);
      if (ev.key === "Backspace" || ev.key === " ") ev.preventDefault();
    };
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
      if (ev.target && ev.target.closest && ev.target.closest(".stage")) ev.preventDefault();
    }, options);
    window.addEventListener("contextmenu", (ev) => ev.preventDefault());
    // Keyboard and assistive-technology activation of a button: a click with
    // no pointer press behind it (detail 0).
    window.addEventListener("click", (ev) => {
      const button = focusedNodeButton(ev);
      if (button && game && ev.detail === 0) game._mb_activate(Number(button.dataset.id));
    }, options);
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
      document.fonts.addEventListener("loadingdone", refitAll);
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
    reportSize();
  }

  function showFailure(text) {
    const message = document.getElementById("boot-message") || document.createElement("p");
    message.id = "boot-message";
    message.textContent = text;
    if (!message.parentNode) document.body.appendChild(message);
  }

  root.renderer = { start, apply, refitAll, stats };

  // Settings read by game.js when it loads.
  window.Module = Object.assign(window.Module || {}, {
    onAbort: (what) => showFailure("Marbleth stopped: " + what),
  });

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((error) => {
        console.warn("marbleth: service worker not registered", error);
      });
    });
  }
})();
