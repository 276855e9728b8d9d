#pragma once
#include <functional>
#include <string>

#include "platform/IAds.h"

namespace marbleth {

// The game's own ad network in the browser: the page's overlay
// (web/lib/ads.js) asks marbleth-server for the next house advert of a kind
// (GET /ads/next), preloads its creative and shows it full screen with a
// countdown. One advert per kind is held at a time; a new Load drops the
// one before, and its late events are ignored.
//
// Events reach the callbacks on the main thread, at the start of a frame:
//   load:  onLoaded, or onFailed(reason) for no fill, a malformed reply, a
//          time-out, an unknown kind or a missing creative;
//   show:  onShown, onPaid(micros: the advert's value, 0 for house adverts
//          unless the operator set one), onReward (rewarded, played to the
//          end only), onClosed; or onFailed("show failed: ...") when the
//          creative does not come (also for a Show without a loaded advert).
// While an advert shows the game is paused as when the page is hidden
// (ShowingListener(true) once the creative is on screen, false as soon as
// it is closed or fails), so music and timers stop and the resume after it
// is an ordinary one.
class WebAds : public IAds {
 public:
  using ShowingListener = std::function<void(bool showing)>;
  static constexpr const char* kShowFailed = "show failed";

  void Initialize(std::function<void()> onReady) override;
  void Load(AdKind kind, AdCallbacks callbacks) override;
  bool IsLoaded(AdKind kind) const override;
  void Show(AdKind kind) override;

  void SetShowingListener(ShowingListener listener) { showing_ = std::move(listener); }

  // What the page reports for the advert of `token` (mb_ads_event).
  enum class Event { Loaded = 0, LoadFailed, Shown, Paid, Reward, Closed, ShowFailed };
  void Report(int token, Event event, double value, const std::string& text);

 private:
  struct Slot {
    int token = 0;
    bool loaded = false;
    bool showing = false;
    AdCallbacks callbacks;
  };
  Slot* FindSlot(int token);
  void SetShowing(bool showing);

  Slot slots_[2];
  int nextToken_ = 1;
  int slotsShowing_ = 0;
  ShowingListener showing_;
};

}  // namespace marbleth
