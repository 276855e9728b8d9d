/*
 * Shows the page's rating dialog and turns its answer code into a ReviewOutcome for the caller.
 */
#include "platform/web/WebReview.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

void WebReview::RequestReview(const ReviewPrompt& prompt,
                              std::function<void(const ReviewOutcome&)> onDone) {
  const int id =
      WebCallbacks::Register([onDone = std::move(onDone)](int code, const std::string& comment) {
        ReviewOutcome outcome;
        // A negative code means not shown, 0 shown but not rated, 1 to 5 the stars; a comment is
        // passed on only with a rating.
        outcome.shown = code >= 0;
        if (code >= 1 && code <= 5) {
          outcome.stars = code;
          outcome.comment = comment;
        }
        if (onDone) onDone(outcome);
      });
  mb_js_review_show(id, prompt.title.c_str(), prompt.commentHint.c_str(), prompt.sendLabel.c_str(),
                    prompt.laterLabel.c_str(), prompt.rightToLeft ? 1 : 0);
}

}  // namespace marbleth
