#pragma once

namespace marbleth {

class Node;

// The look of rewarded video: the "watch_video" and "no_ads" pop-ups and
// the watch-video strip of the wheel screen.
//
// Names in "PopUpWatchVideo": "watch_video_description", "presentButton"
// (the present; "presentPos"), "bubble" with "bubbleCoinText" and
// "bubbleHintText", the bar "videoBar" with "videoFillAmount" and
// "videoText", "watchButton" with "watch_video_button", "blockImage".
// In "PopUpNoAds": "tryAgainButton" with "tryAgainText".
// The strip "watchVideoStrip": "watchVideoOpen" (opens "watch_video"),
// "watchVideoBar" (a WatchVideoBar with "videoFillAmount" and
// "videoText"), "watchVideoTimer" (a WatchVideoTimer).
class WatchVideoView {
 public:
  static constexpr const char* kWatchVideoTemplate = "watch_video";
  static constexpr const char* kNoAdsTemplate = "no_ads";

  static void RegisterTemplates();
  static Node* BuildWatchVideo(Node* parent);
  static Node* BuildNoAds(Node* parent);
  static Node* BuildStrip(Node* parent);
};

}  // namespace marbleth
