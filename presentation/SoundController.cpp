/*
 * Keeps one live controller that maps sound ids to clips and passes them to the platform's audio
 * service, so PlaySound works from anywhere without a reference to it.
 */
#include "presentation/SoundController.h"

#include "content/GameData.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

SoundController* SoundController::Ensure(Node* parent) {
  if (instance) return instance;
  return parent->CreateChild("SoundController")->AddBehaviour<SoundController>();
}

SoundController::~SoundController() {
  if (instance == this) instance = nullptr;
}

void SoundController::Awake() {
  // A later copy stops here, before it takes the audio service or moves its node.
  if (!ClaimInstance(instance)) return;
  audioSource = Platform::Get().audio;
  Engine::Get().DontDestroyOnLoad(node());
}

void SoundController::OnDestroy() {
  // The check keeps a dying duplicate from clearing the live controller's pointer.
  if (instance == this) instance = nullptr;
}

void SoundController::Play(const std::string& id) {
  if (!GameData::Instance().isSoundOn || !audioSource) return;
  // A linear search in list order, so an earlier entry hides a later one with the same id.
  for (const SoundInfo& sound : sounds) {
    if (sound.id == id) {
      audioSource->PlayEffect(sound.audioClip, kEffectVolume);
      return;
    }
  }
}

void SoundController::PlaySound(const std::string& id) {
  if (instance) instance->Play(id);
}

std::vector<SoundInfo> SoundController::DefaultSounds() {
  std::vector<SoundInfo> list;
  for (const char* id :
       {"click", "reward", "reward_anim", "star", "correct", "error", "social_media_reward"}) {
    list.push_back({id, id});
  }
  return list;
}

}  // namespace marbleth
