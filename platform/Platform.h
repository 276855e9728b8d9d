#pragma once
#include "platform/IAds.h"
#include "platform/IAnalytics.h"
#include "platform/IArabicShaper.h"
#include "platform/IAudio.h"
#include "platform/IClipboard.h"
#include "platform/IClock.h"
#include "platform/IDevice.h"
#include "platform/IDocumentStore.h"
#include "platform/IFileSystem.h"
#include "platform/IHttp.h"
#include "platform/INotifications.h"
#include "platform/IPushMessaging.h"
#include "platform/IRandom.h"
#include "platform/IReview.h"
#include "platform/IShare.h"
#include "platform/IShortLinks.h"
#include "platform/ITextResources.h"
#include "platform/IUrlOpener.h"

namespace marbleth {

// The platform services the game reaches. One set is installed at start-up
// (web or headless) and stays until the run ends; the services are owned by
// whoever installed them. Game code reaches them through Platform::Get().
struct PlatformServices {
  IClock* clock = nullptr;
  IRandom* random = nullptr;
  IFileSystem* files = nullptr;
  IHttp* http = nullptr;
  IDocumentStore* documents = nullptr;
  IAnalytics* analytics = nullptr;
  IPushMessaging* push = nullptr;
  IShortLinks* shortLinks = nullptr;
  IAds* ads = nullptr;
  INotifications* notifications = nullptr;
  IReview* review = nullptr;
  IShare* share = nullptr;
  IClipboard* clipboard = nullptr;
  IUrlOpener* urlOpener = nullptr;
  IDevice* device = nullptr;
  ITextResources* textResources = nullptr;
  IArabicShaper* arabicShaper = nullptr;
  IAudio* audio = nullptr;
};

class Platform {
 public:
  static PlatformServices& Get();
  static void Install(const PlatformServices& services);
};

}  // namespace marbleth
