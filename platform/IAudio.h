#pragma once
#include <functional>
#include <string>

namespace marbleth {

// Sound of the game: one-shot effects (several may sound at once) and one
// music track. Clips are named without folder or extension ("click"). The
// platform may hold playback back until the player's first tap (browsers
// allow sound only after one), and pauses the music while the app is in the
// background, resuming it after.
class IAudio {
 public:
  // A clip that could not be played: its name and the platform's reason.
  using FailureListener = std::function<void(const std::string& clip, const std::string& reason)>;

  virtual ~IAudio() = default;
  virtual void PlayEffect(const std::string& clip, float volume) = 0;
  virtual void PlayMusic(const std::string& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // Holds the music where it is (an advert shows, the app went to the
  // background) and lets it go on from there; the caller sets the volume
  // again after ResumeMusic. A player without a hold of its own silences
  // the music instead, so that it goes on in time without a restart.
  virtual void PauseMusic() { SetMusicVolume(0); }
  virtual void ResumeMusic() {}
  virtual void Vibrate() = 0;
  // Called on the main thread, in a later frame, for every clip that failed
  // to load or play (a missing file, a decoding error, playback refused).
  // One listener; a new one replaces the old. A platform that cannot tell
  // failures keeps none.
  virtual void SetFailureListener(FailureListener listener) { (void)listener; }
};

}  // namespace marbleth
