#pragma once
#include <functional>
#include <string>

namespace marbleth {

// The one entry point for rewarded video. The first two requests of a run
// that find no video open "no_ads" and run `onNoVideo`; from the third on a
// loaded full-screen advert is shown instead (granting the reward when it is
// closed, and counting the failures from 0 again), or, with none loaded
// either, "no_ads" opens and `onNoVideo` runs as for the first two.
//
// `onReward` runs in the frame the network reports the reward (closing a
// video early never runs it); callers grant at that frame's end.
class AdsManager {
 public:
  static constexpr const char* kRewardedFinishEvent = "admob_rewarded_finish";
  static inline int rewardedNotWorkCount = 0;  // no-video requests since the last fallback

  static void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoVideo = {});
  // "admob_rewarded_finish" for a video that paid out; `from` names the
  // feature ("wheel", "video_popup", "heart_popup", "gameplay",
  // "level_completed").
  static void LogRewardedFinish(const std::string& from);

 private:
  static void NoVideo(const std::function<void()>& onNoVideo);
};

}  // namespace marbleth
