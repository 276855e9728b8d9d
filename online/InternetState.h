#pragma once
#include <cstdint>

namespace marbleth {

// What the last network-time fetch found out.
enum class InternetState : int32_t {
  yesApi = 1,            // the time endpoint answered; the network time is known
  noApiYeaInternet = 2,  // the time endpoint failed but the connectivity probe got through
  noInternet = 3,        // the probe failed too, a fetch is under way, or nothing fetched yet
};

}  // namespace marbleth
