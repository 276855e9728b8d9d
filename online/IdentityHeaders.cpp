#include "online/IdentityHeaders.h"

#include <string>

#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "platform/Platform.h"

namespace marbleth {

std::string IdentityHeaders::DeviceId() {
  if (GameHelper* helper = GameHelper::Instance()) {
    if (!helper->deviceUdid.empty()) return helper->deviceUdid;
  }
  IDevice* device = Platform::Get().device;
  return device ? device->DeviceId() : "";
}

void IdentityHeaders::Add(HttpCall& request) {
  const std::string id = DeviceId();
  if (!id.empty()) request.headers[kDeviceIdHeader] = id;
  const std::string secret = DeviceIdentity::DeviceSecret();
  if (!secret.empty()) request.headers[kDeviceSecretHeader] = secret;
}

}  // namespace marbleth
