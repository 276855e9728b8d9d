#include "platform/headless/HeadlessPlatform.h"

namespace marbleth {

HeadlessPlatform::HeadlessPlatform(uint32_t seed) : random(seed), previous_(Platform::Get()) {
  PlatformServices s;
  s.clock = &clock;
  s.random = &random;
  s.files = &files;
  s.http = &http;
  s.documents = &documents;
  s.analytics = &analytics;
  s.push = &push;
  s.shortLinks = &shortLinks;
  s.ads = &ads;
  s.notifications = &notifications;
  s.review = &review;
  s.share = &share;
  s.clipboard = &clipboard;
  s.urlOpener = &urlOpener;
  s.device = &device;
  s.textResources = &textResources;
  s.audio = &audio;
  Platform::Install(s);
}

HeadlessPlatform::~HeadlessPlatform() {
  // Runs before the members are destroyed, so the installed set never points at dead services.
  // Nested objects must end in reverse order.
  Platform::Install(previous_);
}

}  // namespace marbleth
