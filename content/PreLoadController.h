#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

// The only component of the pre-load scene: asks for the loader scene on its
// first frame, so the first thing drawn is the loading screen.
class PreLoadController : public Behaviour {
 public:
  static constexpr int kLoaderScene = 1;

  void Start() override;
};

}  // namespace marbleth
