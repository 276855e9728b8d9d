/*
 * Keeps one advert per kind in a slot and matches the page's reports to it by token. Load gives
 * the slot a new token and callbacks, Show asks the page to play it, and Report turns what the
 * page says into slot flags and queued callbacks. A count over both slots tells the listener when
 * the first advert covers the game and when the last has gone.
 */
#include "platform/web/WebAds.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

WebAds* g_ads = nullptr;

int SlotIndex(AdKind kind) {
  return kind == AdKind::Rewarded ? 0 : 1;
}

const char* KindName(AdKind kind) {
  return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

// Copies the callback and its arguments, because a new Load may replace the slot before the queued
// call runs.
template <class... Args, class Fn>
void Later(const Fn& callback, Args... args) {
  if (!callback) return;
  WebCallbacks::Later([callback, args...] { callback(args...); });
}

}  // namespace

void WebAds::Initialize(std::function<void()> onReady) {
  g_ads = this;
  WebCallbacks::Later([onReady = std::move(onReady)] {
    if (onReady) onReady();
  });
}

void WebAds::Load(AdKind kind, AdCallbacks callbacks) {
  g_ads = this;
  Slot& slot = slots_[SlotIndex(kind)];
  if (slot.token != 0 && !slot.showing) mb_js_ads_drop(slot.token);
  // The old token's Closed will find no slot, so its share of the count is given back here;
  // otherwise the game would stay paused.
  if (slot.showing) SetShowing(false);
  slot = Slot{nextToken_++, false, false, std::move(callbacks)};
  mb_js_ads_load(slot.token, KindName(kind));
}

bool WebAds::IsLoaded(AdKind kind) const {
  return slots_[SlotIndex(kind)].loaded;
}

void WebAds::Show(AdKind kind) {
  Slot& slot = slots_[SlotIndex(kind)];
  if (!slot.loaded) {
    Later(slot.callbacks.onFailed, std::string(kShowFailed) + ": not loaded");
    return;
  }
  // One load allows one show: IsLoaded turns false at once, and another Show fails until the next
  // Loaded report.
  slot.loaded = false;
  mb_js_ads_show(slot.token);
}

WebAds::Slot* WebAds::FindSlot(int token) {
  for (Slot& slot : slots_) {
    // Zero marks a slot that was never loaded, so it must match nothing.
    if (token != 0 && slot.token == token) return &slot;
  }
  return nullptr;
}

// Only the steps from 0 to 1 and from 1 to 0 reach the listener: two overlapping adverts give
// counts 1, 2, 1, 0 but just one true and one false.
void WebAds::SetShowing(bool showing) {
  slotsShowing_ += showing ? 1 : -1;
  if (slotsShowing_ < 0) slotsShowing_ = 0;
  if (showing_ && slotsShowing_ == (showing ? 1 : 0)) showing_(showing);
}

void WebAds::Report(int token, Event event, double value, const std::string& text) {
  Slot* slot = FindSlot(token);
  if (!slot) return;  // an advert that a later load has replaced
  const AdCallbacks& cb = slot->callbacks;
  switch (event) {
    case Event::Loaded:
      slot->loaded = true;
      Later(cb.onLoaded);
      return;
    case Event::LoadFailed:
      slot->loaded = false;
      Later(cb.onFailed, text.empty() ? std::string("no fill") : text);
      return;
    case Event::Shown:
      // A repeated report would count the same slot twice.
      if (slot->showing) return;
      slot->showing = true;
      SetShowing(true);
      Later(cb.onShown);
      return;
    case Event::Paid:
      Later(cb.onPaid, value);
      return;
    case Event::Reward:
      Later(cb.onReward);
      return;
    case Event::Closed:
    case Event::ShowFailed:
      // The game resumes at once: its frames are what deliver the callback.
      if (slot->showing) {
        slot->showing = false;
        SetShowing(false);
      }
      if (event == Event::Closed) {
        Later(cb.onClosed);
      } else {
        Later(cb.onFailed, std::string(kShowFailed) + (text.empty() ? "" : ": " + text));
      }
      return;
  }
}

}  // namespace marbleth

// Called by the page (web/lib/ads.js) through ccall: event 0 loaded, 1 load
// failed, 2 shown, 3 paid (value in micro-units), 4 reward, 5 closed, 6 show
// failed; `text` is the reason of a failure.
extern "C" EMSCRIPTEN_KEEPALIVE void mb_ads_event(int token, int event, double value,
                                                  const char* text) {
  // The range test keeps the cast within the values of Event.
  if (!marbleth::g_ads || event < 0 || event > 6) return;
  marbleth::g_ads->Report(token, static_cast<marbleth::WebAds::Event>(event), value,
                          text ? text : "");
}
