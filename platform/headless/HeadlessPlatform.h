#pragma once
#include <cstdint>

#include "platform/Platform.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessFileSystem.h"
#include "platform/headless/MemoryDocumentStore.h"
#include "platform/headless/RecordingAds.h"
#include "platform/headless/RecordingAnalytics.h"
#include "platform/headless/RecordingNotifications.h"
#include "platform/headless/RecordingServices.h"
#include "platform/headless/ScriptedHttp.h"
#include "platform/headless/SeededRandom.h"
#include "platform/headless/VirtualClock.h"

namespace marbleth {

// Every platform service in its test form, installed for the lifetime of
// this object (the previous set is restored afterwards). Files live in a
// fresh temporary folder. Like the page, it has no Arabic shaper of its
// own, so the game shapes with its own.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(uint32_t seed = 5489u);
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  VirtualClock clock;
  SeededRandom random;
  HeadlessFileSystem files;
  ScriptedHttp http;
  MemoryDocumentStore documents;
  RecordingAnalytics analytics;
  FakePushMessaging push;
  FakeShortLinks shortLinks;
  RecordingAds ads;
  RecordingNotifications notifications;
  RecordingReview review;
  RecordingShare share;
  RecordingClipboard clipboard;
  RecordingUrlOpener urlOpener;
  HeadlessDevice device;
  MapTextResources textResources;
  RecordingAudio audio;

 private:
  PlatformServices previous_;
};

}  // namespace marbleth
