#pragma once
#include <string>

namespace marbleth {

class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual void PlayEffect(const std::string& clip, float volume) = 0;
  virtual void PlayMusic(const std::string& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // Holds the music where it is (the app went to the background, an advert
  // shows) and lets it go on from there. A player that cannot hold its place
  // stops, and starts the clip again on resume.
  virtual void PauseMusic() { StopMusic(); }
  virtual void ResumeMusic(const std::string& clip, bool loop) { PlayMusic(clip, loop); }
  virtual void Vibrate() = 0;
};

}  // namespace marbleth
