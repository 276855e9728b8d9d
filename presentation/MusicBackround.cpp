#include "presentation/MusicBackround.h"

#include <algorithm>

#include "content/GameData.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

bool MainMenuStarted() {
  const GameHelper* helper = GameHelper::Instance();
  return helper && helper->isStartSessionMainMenu;
}

}  // namespace

// The parent is used only when no instance exists yet, and must not be null then.
MusicBackround* MusicBackround::Ensure(Node* parent) {
  if (instance) return instance;
  return parent->CreateChild("MusicBackround")->AddBehaviour<MusicBackround>();
}

MusicBackround::~MusicBackround() {
  if (instance == this) instance = nullptr;
}

void MusicBackround::Awake() {
  if (!ClaimInstance(instance)) return;
  isTheInstance_ = true;
  audioSource = Platform::Get().audio;
  Engine::Get().DontDestroyOnLoad(node());
}

void MusicBackround::OnDestroy() {
  // A duplicate must not stop the music that the claimed instance is playing.
  if (!isTheInstance_) return;
  if (audioSource && playing_) audioSource->StopMusic();
  if (instance == this) instance = nullptr;
}

void MusicBackround::Start() {
  if (GameData::Instance().isMusicOn) PlayMusic();
}

void MusicBackround::Update(float dt) {
  FollowAdvert();
  if (fadingIn_) StepFadeIn(dt);
  if (fadingOut_) StepFadeOut(dt);
}

// ---------------------------------------------------------------- fades

void MusicBackround::PlayMusic() {
  // During a fade-out playing_ is still true, so the clip is not started again; its volume drops
  // to 0 and climbs from there.
  fadingOut_ = false;
  SetVolume(0);
  if (audioSource && !playing_) audioSource->PlayMusic(musicClip, true);
  playing_ = true;
  fadingIn_ = true;
  // Asked for while held: it sounds once the hold ends.
  if (isHeld() && audioSource) audioSource->PauseMusic();
}

void MusicBackround::StopMusic() {
  fadingIn_ = false;
  if (!playing_) return;
  // From the volume heard now: a fade-in cut short must not jump up first.
  fadingOut_ = true;
}

void MusicBackround::StepFadeIn(float dt) {
  // fadeTime covers the full range from 0 to 1: with fadeTime 2 and dt 0.5 the step is 0.25, so a
  // maxVolume of 0.5 is reached in two steps. A fadeTime of 0 gets there in one.
  const float step = fadeTime > 0 ? dt / static_cast<float>(fadeTime) : maxVolume;
  const float next = volume_ + step;
  if (next >= maxVolume) {
    SetVolume(maxVolume);
    fadingIn_ = false;
    return;
  }
  SetVolume(next);
}

void MusicBackround::StepFadeOut(float dt) {
  const float step = fadeTime > 0 ? dt / static_cast<float>(fadeTime) : maxVolume;
  const float next = volume_ - step;
  if (next > 0) {
    SetVolume(next);
    return;
  }
  SetVolume(0);
  fadingOut_ = false;
  playing_ = false;
  if (audioSource) audioSource->StopMusic();
}

void MusicBackround::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  // While held the fades go on in time, but the player hears of it only
  // when the hold ends.
  if (audioSource && !isHeld()) audioSource->SetMusicVolume(volume_);
}

// ---------------------------------------------------------------- holds

void MusicBackround::OnApplicationPause(bool paused) {
  if (!MainMenuStarted()) return;
  if (paused) {
    if (!GameData::Instance().isMusicOn) return;
    heldByPause_ = true;
    Hold();
    return;
  }
  const NodeHandle self = node()->Handle();
  Engine::Get().RunAtEndOfFrame([self, this] {
    // The node may be gone by the end of the frame, so the handle is tested before any member is
    // read.
    if (self.Get() == nullptr || !heldByPause_) return;
    heldByPause_ = false;
    if (GameData::Instance().isMusicOn) LetGo();
  });
}

bool MusicBackround::AdvertShowing() const {
  const GameHelper* helper = GameHelper::Instance();
  if (!helper || !helper->pauseFromAds) return false;
  // Without an isAdvertShowing callback the helper's flag alone decides; otherwise both must
  // agree.
  return !isAdvertShowing || isAdvertShowing();
}

void MusicBackround::FollowAdvert() {
  const bool advert = AdvertShowing();
  // Acts only on a change, so Hold and LetGo are not repeated every frame.
  if (advert == heldByAdvert_) return;
  if (advert) {
    heldByAdvert_ = true;
    Hold();
  } else {
    heldByAdvert_ = false;
    LetGo();
  }
}

void MusicBackround::Hold() {
  if (audioSource && playing_) audioSource->PauseMusic();
}

void MusicBackround::LetGo() {
  // Callers clear their own flag first; if the other hold remains, nothing resumes.
  if (isHeld() || !playing_ || !audioSource) return;
  audioSource->ResumeMusic();
  // SetVolume told the player nothing during the hold, so the level the fade has reached is passed
  // on now.
  audioSource->SetMusicVolume(volume_);
}

}  // namespace marbleth
