#pragma once
#include <string>

#include "platform/IAudio.h"

namespace marbleth {

// Sounds through HTML audio elements (web/lib/webAudio.js): effects on a
// small pool of players, so a few overlap; one player for the music. A clip
// name maps to the site's sounds/<name>.<ext> (the first of mp3, ogg, wav
// in the site's file list). Nothing sounds before the player's first tap or
// key; the music pauses while the page is hidden. Failures reach the
// listener in the next frame.
class WebAudio : public IAudio {
 public:
  // Sets up the players and the first-tap unlock; call once at start.
  void Init();
  void PlayEffect(const std::string& clip, float volume) override;
  void PlayMusic(const std::string& clip, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void Vibrate() override;
  void SetFailureListener(FailureListener listener) override;

  // The page was hidden or shown again.
  void PageHidden(bool hidden);
  // From the page: a clip failed (queued for the next frame).
  static void ReportFailure(const std::string& clip, const std::string& reason);
};

}  // namespace marbleth
