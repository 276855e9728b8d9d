#pragma once
#include <functional>
#include <string>

#include "platform/IHttp.h"

namespace marbleth {

// The platform's HTTP client with a look at every answer: requests go to
// `inner` unchanged, and after a request's own callback `onSuccess` hears
// the URL of each one that succeeded (a 2xx answer). GameHelper puts it in
// front of the platform's client so that any request getting through shows
// the device is online again.
class ConnectivityHttp : public IHttp {
 public:
  using SuccessListener = std::function<void(const std::string& url)>;

  ConnectivityHttp(IHttp& inner, SuccessListener onSuccess)
      : inner_(inner), onSuccess_(std::move(onSuccess)) {}

  void Send(const HttpCall& request, Callback onDone) override;
  IHttp& inner() const { return inner_; }

 private:
  IHttp& inner_;
  SuccessListener onSuccess_;
};

}  // namespace marbleth
