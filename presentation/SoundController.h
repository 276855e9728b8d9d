#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace marbleth {

class IAudio;
class Node;

// A sound id and the clip behind it (the file name under sounds/, without
// its extension).
struct SoundInfo {
  std::string id;
  std::string audioClip;
};

// Plays the game's one-shot sound effects by id. One for the whole run: the
// first copy becomes `instance` and moves its node under the persistent
// root; a later copy destroys itself. Effects may overlap.
class SoundController : public Behaviour {
 public:
  static inline SoundController* instance = nullptr;
  static constexpr float kEffectVolume = 0.8f;

  // The effect player (the platform's audio service).
  IAudio* audioSource = nullptr;
  std::vector<SoundInfo> sounds = DefaultSounds();

  // A SoundController under `parent` unless one lives already; the live one.
  static SoundController* Ensure(Node* parent);

  ~SoundController() override;
  void Awake() override;
  void OnDestroy() override;

  // With sound on, plays the clip of the first entry with that id once; an
  // unknown id, or sound off, plays nothing.
  void Play(const std::string& id);
  // Play on the live controller; nothing when there is none.
  static void PlaySound(const std::string& id);

  // "click", "reward", "reward_anim", "star", "correct", "error",
  // "social_media_reward", each with the clip of the same name.
  static std::vector<SoundInfo> DefaultSounds();
};

}  // namespace marbleth
