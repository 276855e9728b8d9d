#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Behaviour.h"

namespace marbleth {

class IAudio;
class Node;

// The background music: one looping track, faded in and out. One for the
// whole run: the first copy becomes `instance` and moves its node under the
// persistent root; a later copy destroys itself while the first lives.
//
// Starts the music (fading in) when it starts with music on. Once the main
// menu has started in this run, the music is held while the app is in the
// background (and let go at the end of the frame it comes back in, if music
// is still on), and while an advert shows.
class MusicBackround : public Behaviour {
 public:
  static inline MusicBackround* instance = nullptr;
  static constexpr const char* kMusicClip = "music";

  // Whether an advert is on the screen now. Set by the ad side; unset, an
  // advert counts as shown from GameHelper::pauseFromAds being set until
  // the app comes back from the background, which clears it.
  static inline std::function<bool()> isAdvertShowing;

  IAudio* audioSource = nullptr;
  // Seconds a fade between silence and full volume would take: the volume
  // moves by frame time / fadeTime each frame.
  int32_t fadeTime = 2;
  float maxVolume = 0.5f;  // 0..1
  std::string musicClip = kMusicClip;

  // A MusicBackround under `parent` unless one lives already; the live one.
  static MusicBackround* Ensure(Node* parent);

  ~MusicBackround() override;
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Stops a fade-out, starts the track at volume 0 and raises it to
  // maxVolume.
  void PlayMusic();
  // Stops a fade-in, lowers the volume from where it is to 0, then stops
  // the track. Nothing to do when no music plays.
  void StopMusic();

  float volume() const { return volume_; }
  bool isPlaying() const { return playing_; }
  bool isFadingIn() const { return fadingIn_; }
  bool isFadingOut() const { return fadingOut_; }
  // Held by a pause or an advert.
  bool isHeld() const { return heldByPause_ || heldByAdvert_; }

 private:
  void SetVolume(float volume);
  void StepFadeIn(float dt);
  void StepFadeOut(float dt);
  void FollowAdvert();
  bool AdvertShowing() const;
  void Hold();
  void LetGo();

  float volume_ = 0;
  bool playing_ = false;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  bool heldByPause_ = false;
  bool heldByAdvert_ = false;
  bool isTheInstance_ = false;
};

}  // namespace marbleth
