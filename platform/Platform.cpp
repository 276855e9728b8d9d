/*
 * Holds one process-wide set of services: Install copies over it and Get returns a reference to
 * it.
 */
#include "platform/Platform.h"

namespace marbleth {

namespace {
PlatformServices& Storage() {
  static PlatformServices services;
  return services;
}
}  // namespace

PlatformServices& Platform::Get() {
  return Storage();
}
void Platform::Install(const PlatformServices& services) {
  Storage() = services;
}

}  // namespace marbleth
