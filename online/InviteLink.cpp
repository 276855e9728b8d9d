#include "online/InviteLink.h"

#include "content/FireStoreInit.h"
#include "content/GameData.h"
#include "content/Log.h"
#include "online/DeviceRegistration.h"
#include "online/GameHelper.h"
#include "online/LoadingHelper.h"
#include "platform/Platform.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

void TellLinkReady() {
  InviteLink::linkReady.Invoke();
  // Cleared so that a listener added for one request is not told again by the next.
  InviteLink::linkReady.Clear();
}

}  // namespace

void InviteLink::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (IShortLinks* links = Platform::Get().shortLinks) {
    links->Initialize([](const std::string& url) { OnLinkReceived(url); });
  }
}

std::string InviteLink::OwnUdid() {
  if (GameHelper* helper = GameHelper::Instance()) {
    if (!helper->deviceUdid.empty()) return helper->deviceUdid;
  }
  IDevice* device = Platform::Get().device;
  return device ? device->DeviceId() : "";
}

std::string InviteLink::LongUrl(const std::string& udid) {
  return Utilities::SitePageUrl("/?udid=" + udid);
}

void InviteLink::GenerateLinkForAFriend() {
  if (link) {
    TellLinkReady();
    return;
  }
  IShortLinks* links = Platform::Get().shortLinks;
  if (!links) {
    Log::Error("invitation link: no short-link service");
    linkReady.Clear();
    return;
  }
  // A second press while the first request is out waits for that answer.
  if (making_) return;
  // The id in the link is public: until the service has it bound to this
  // device's secret, anyone could claim it first.
  GameHelper* helper = GameHelper::Instance();
  DeviceRegistration* registration = helper ? helper->registration() : nullptr;
  if (registration && registration->Pending()) {
    registration->Begin();
    Log::Error("invitation link: the device is not registered yet");
    linkReady.Clear();
    return;
  }
  making_ = true;
  LoadingHelper::Show(true);
  links->MakeShortLink(LongUrl(OwnUdid()), [](bool ok, const std::string& shortLink) {
    making_ = false;
    LoadingHelper::Show(false);
    if (ok && !shortLink.empty()) {
      link = shortLink;
      TellLinkReady();
      return;
    }
    Log::Error("invitation link: the short link could not be made");
    linkReady.Clear();
  });
}

void InviteLink::OnLinkReceived(const std::string& url) {
  const size_t equals = url.find('=');
  // Without an "=" the id is empty, and an empty id registers nothing.
  udidInviter = equals == std::string::npos ? "" : url.substr(equals + 1);
  if (udidInviter == OwnUdid() || !GameData::Instance().isFirstEnter) udidInviter.clear();
  if (!udidInviter.empty()) FireStoreInit::DidAddYourselfToInviteUsers(udidInviter);
}

void InviteLink::ResetForTests() {
  link.reset();
  udidInviter.clear();
  linkReady.Clear();
  initialized_ = false;
  making_ = false;
}

}  // namespace marbleth
