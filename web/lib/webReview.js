// WebReview: the browser side of platform/web/WebReview.cpp, the game's own
// review dialog: five stars, an optional comment, send and later. A library
// of the module (linked with --js-library); each function is declared in
// platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // Shows the dialog over the game. Answers callbackId once: code 1..5 with
  // the comment as text when sent, 0 when closed without a rating, -1 when
  // it cannot be shown.
  mb_js_review_show: function (callbackId, title, hint, send, later, rtl) {
    const answer = (code, text) => {
      const bytes = lengthBytesUTF8(text) + 1;
      const buffer = _malloc(bytes);
      stringToUTF8(text, buffer, bytes);
      Module._mb_callback(callbackId, code, buffer, bytes - 1);
      _free(buffer);
    };
    if (typeof document === "undefined" || !document.body || document.getElementById("mb-review")) {
      answer(-1, "");
      return;
    }
    const maxComment = 1000;
    const make = (tag, className, text) => {
      const element = document.createElement(tag);
      if (className) element.className = className;
      if (text) element.textContent = text;
      return element;
    };
    const overlay = make("div", "mb-review");
    overlay.id = "mb-review";
    overlay.setAttribute("role", "dialog");
    overlay.setAttribute("aria-modal", "true");
    const panel = make("div", "mb-review-panel");
    panel.dir = rtl ? "rtl" : "ltr";
    const heading = make("h2", "mb-review-title", UTF8ToString(title));
    heading.id = "mb-review-title";
    overlay.setAttribute("aria-labelledby", heading.id);
    const stars = make("div", "mb-review-stars");
    stars.setAttribute("role", "radiogroup");
    const comment = make("textarea", "mb-review-comment");
    comment.placeholder = UTF8ToString(hint);
    comment.setAttribute("aria-label", comment.placeholder);
    comment.rows = 3;
    const buttons = make("div", "mb-review-buttons");
    const laterButton = make("button", "mb-review-later", UTF8ToString(later));
    const sendButton = make("button", "mb-review-send", UTF8ToString(send));
    sendButton.disabled = true;
    let chosen = 0;
    const starButtons = [];
    for (let n = 1; n <= 5; n++) {
      const star = make("button", "mb-review-star", "\u2B50");
      star.type = "button";
      star.dataset.stars = String(n);
      star.setAttribute("role", "radio");
      star.setAttribute("aria-label", String(n));
      star.setAttribute("aria-checked", "false");
      star.addEventListener("click", () => {
        chosen = n;
        starButtons.forEach((other, i) => {
          other.classList.toggle("mb-review-star-on", i < n);
          other.setAttribute("aria-checked", i === n - 1 ? "true" : "false");
        });
        sendButton.disabled = false;
      });
      starButtons.push(star);
      stars.appendChild(star);
    }
    let done = false;
    const finish = (code, text) => {
      if (done) return;
      done = true;
      overlay.remove();
      answer(code, text);
    };
    // The comment is cut at a character boundary so it stays within the
    // server's 1000 bytes.
    const trimmed = () => {
      let text = comment.value.trim();
      while (lengthBytesUTF8(text) > maxComment) text = Array.from(text).slice(0, -1).join("");
      return text;
    };
    sendButton.addEventListener("click", () => { if (chosen > 0) finish(chosen, trimmed()); });
    laterButton.addEventListener("click", () => finish(0, ""));
    // Keys typed here are the dialog's: the game's own key handling (the
    // back key, letters on the question screen) never sees them.
    overlay.addEventListener("keydown", (event) => {
      event.stopPropagation();
      if (event.key === "Escape") finish(0, "");
    });
    overlay.addEventListener("keyup", (event) => event.stopPropagation());
    overlay.addEventListener("keypress", (event) => event.stopPropagation());
    buttons.appendChild(laterButton);
    buttons.appendChild(sendButton);
    panel.appendChild(heading);
    panel.appendChild(stars);
    panel.appendChild(comment);
    panel.appendChild(buttons);
    overlay.appendChild(panel);
    document.body.appendChild(overlay);
    starButtons[0].focus();
  },
});
