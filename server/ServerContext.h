#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "server/CountryResolver.h"
#include "server/Database.h"
#include "server/ServerSettings.h"
#include "server/storage/Storage.h"

namespace marbleth {

// What route handlers share. Built once before the server starts and not
// changed while it serves; `database` is owned by the caller and outlives
// the server.
struct ServerContext {
  ServerSettings settings;
  Database* database = nullptr;
  // Boards, documents and device identities (Storage::Open of the
  // settings' storage address); owned by the caller like `database`.
  Storage* storage = nullptr;
  CountryResolver country;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  // Wall clock in Unix seconds.
  std::function<std::int64_t()> unixNow = [] {
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
  };
};

}  // namespace marbleth
