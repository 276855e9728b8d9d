/*
 * Asks for a rating through the platform's review service and acts on the outcome. A prompt that
 * was shown has its rating sent; a missing service or a prompt that did not appear leads to the
 * store page instead. Run sets busy_ before the request, and the outcome callback clears it first,
 * so code started from onEnd already sees the prompt as closed.
 */
#include "rewards/RateUsReview.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "content/FireStoreData.h"
#include "content/Log.h"
#include "online/GameHelper.h"
#include "online/IdentityHeaders.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

ReviewPrompt Prompt() {
  ReviewPrompt prompt;
  prompt.title = Languagecontroller::Lookup(Languagecontroller::review_dialog_title);
  prompt.commentHint = Languagecontroller::Lookup(Languagecontroller::review_dialog_comment);
  prompt.sendLabel = Languagecontroller::Lookup(Languagecontroller::review_dialog_send);
  prompt.laterLabel = Languagecontroller::Lookup(Languagecontroller::review_dialog_later);
  const int language = Languagecontroller::CurrentLanguage();
  prompt.rightToLeft =
      language == Languagecontroller::kHebrew || language == Languagecontroller::kArabic;
  return prompt;
}

// At most `limit` bytes, cut before a UTF-8 continuation byte.
std::string Cut(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be dropped. With a limit of 1000 and a three-byte character at
  // bytes 999 to 1001, byte 1000 is a continuation byte, so end steps back to 999 and the whole
  // character goes.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

void RateUsReview::Run(std::function<void()> onEnd) {
  IReview* review = Platform::Get().review;
  if (!review) {
    OpenStorePage();
    if (onEnd) onEnd();
    return;
  }
  busy_ = true;
  review->RequestReview(Prompt(), [onEnd = std::move(onEnd)](const ReviewOutcome& outcome) {
    busy_ = false;
    if (!outcome.shown) {
      OpenStorePage();
    } else {
      SendRating(outcome);
    }
    if (onEnd) onEnd();
  });
}

void RateUsReview::OpenStorePage() {
  IUrlOpener* opener = Platform::Get().urlOpener;
  const std::string url = GameHelper::ServiceUrl(FireStoreData::Instance().androidDeveloperPage);
  if (opener && !url.empty()) opener->OpenUrl(url);
}

void RateUsReview::SendRating(const ReviewOutcome& outcome) {
  // A comment left without a valid rating is dropped along with it.
  if (outcome.stars < 1 || outcome.stars > 5) return;
  IHttp* http = Platform::Get().http;
  if (!http) return;
  nlohmann::json body = {{"stars", outcome.stars}};
  if (!outcome.comment.empty()) body["comment"] = Cut(outcome.comment, kMaxCommentBytes);
  HttpCall request;
  request.method = "POST";
  request.url = GameHelper::ServiceUrl(kRatingsPath);
  // By default dump throws on invalid UTF-8; the replace handler puts U+FFFD in its place, so a
  // malformed comment cannot stop the rating.
  request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  request.headers["Content-Type"] = "application/json";
  request.timeoutSeconds = kTimeoutSeconds;
  IdentityHeaders::Add(request);
  http->Send(request, [](const HttpResult& response) {
    if (!response.Ok()) {
      Log::Error("rating: sending failed (status " + std::to_string(response.status) + ")");
    }
  });
}

}  // namespace marbleth
