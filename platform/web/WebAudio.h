#pragma once
#include "platform/IAudio.h"

namespace marbleth {

// Sounds through HTML audio elements: each effect plays on a fresh element
// (so effects overlap); one element plays the music. A clip name maps to the
// site's sounds/<name>.<ext> (the first of mp3, ogg, wav listed in the
// site's file list). Browsers may refuse to play before the first tap; such
// refusals are ignored.
class WebAudio : public IAudio {
 public:
  void PlayEffect(const std::string& clip, float volume) override;
  void PlayMusic(const std::string& clip, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void Vibrate() override;
};

}  // namespace marbleth
