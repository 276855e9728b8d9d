#pragma once
#include <string>

#include "server/TokenBuckets.h"

namespace marbleth {

struct HttpRequest;
struct HttpResponse;
struct ServerSettings;

// Fair shares of the writes anyone can send: a token bucket per route for
// each device (the X-Marbleth-Device-Id it names, checked or not: a client
// that changes ids still shares its address's bucket) and for each client
// address (an IPv6 client by its /64, which one subscriber holds whole).
// Limits and bursts come from the settings' deviceWrites and addressWrites
// a minute; 0 turns one off.
class WriteLimits {
 public:
  explicit WriteLimits(const ServerSettings& settings);

  // Counts `req` to `route`. False when a bucket is empty, with `res` set
  // to 429 and Retry-After (whole seconds).
  bool Admit(const std::string& route, const HttpRequest& req, HttpResponse& res);

  // The address a limit keys on: IPv4 as it is, IPv6 by its /64.
  static std::string AddressKey(const std::string& address);

 private:
  bool perDevice_;
  bool perAddress_;
  TokenBuckets devices_;
  TokenBuckets addresses_;
};

}  // namespace marbleth
