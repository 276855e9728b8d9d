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
  virtual void Vibrate() = 0;
};

}  // namespace marbleth
