#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/IArabicShaper.h"
#include "platform/IAudio.h"
#include "platform/IClipboard.h"
#include "platform/IPushMessaging.h"
#include "platform/IReview.h"
#include "platform/IShare.h"
#include "platform/IShortLinks.h"
#include "platform/ITextResources.h"
#include "platform/IUrlOpener.h"

namespace marbleth {

// Small recording fakes of the simpler services. Asynchronous answers
// arrive on the next frame (through Engine::Post).

class RecordingShare : public IShare {
 public:
  void ShareText(const std::string& subject, const std::string& text) override {
    shared.emplace_back(subject, text);
  }
  bool HasShareSheet() const override { return hasSheet; }
  std::vector<std::pair<std::string, std::string>> shared;
  bool hasSheet = true;
};

class RecordingClipboard : public IClipboard {
 public:
  void SetText(const std::string& t) override { text = t; }
  std::string text;
};

class RecordingUrlOpener : public IUrlOpener {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// Answers every request with `answer` (shown, with the stars and comment
// the test chose); `prompts` keeps what was asked.
class RecordingReview : public IReview {
 public:
  void RequestReview(const ReviewPrompt& prompt,
                     std::function<void(const ReviewOutcome&)> onDone) override;
  ReviewOutcome answer{true, 5, ""};
  std::vector<ReviewPrompt> prompts;
  int requests = 0;
};

class FakePushMessaging : public IPushMessaging {
 public:
  void Initialize(TokenCallback onToken, MessageCallback onMessage) override;
  void GetToken(TokenCallback onToken) override;
  // Delivers a message as the push service would (next frame).
  void Deliver(const std::map<std::string, std::string>& data);
  std::string token = "headless-push-token";
  bool initialized = false;

 private:
  MessageCallback onMessage_;
};

class FakeShortLinks : public IShortLinks {
 public:
  void Initialize(OpenedCallback onLinkOpened) override;
  void MakeShortLink(const std::string& longUrl, LinkCallback onDone) override;
  // Opens the app through a link (next frame).
  void OpenLink(const std::string& url);
  bool fail = false;
  bool initialized = false;
  std::vector<std::string> made;

 private:
  OpenedCallback onOpened_;
};

// Text resources from a map (name -> text).
class MapTextResources : public ITextResources {
 public:
  bool Load(const std::string& name, std::string& out) const override;
  std::map<std::string, std::string> resources;
};

class PassthroughArabicShaper : public IArabicShaper {
 public:
  std::string Shape(const std::string& text) const override { return text; }
};

class RecordingAudio : public IAudio {
 public:
  void PlayEffect(const std::string& clip, float volume) override { effects.push_back(clip); }
  void PlayMusic(const std::string& clip, bool loop) override {
    music = clip;
    musicPlaying = true;
  }
  void StopMusic() override { musicPlaying = false; }
  void SetMusicVolume(float v) override { musicVolume = v; }
  void Vibrate() override { ++vibrations; }
  void SetFailureListener(FailureListener listener) override {
    failureListener = std::move(listener);
  }
  // Reports a failure as the platform would.
  void Fail(const std::string& clip, const std::string& reason) const {
    if (failureListener) failureListener(clip, reason);
  }
  std::vector<std::string> effects;
  std::string music;
  bool musicPlaying = false;
  float musicVolume = 1;
  int vibrations = 0;
  FailureListener failureListener;
};

}  // namespace marbleth
