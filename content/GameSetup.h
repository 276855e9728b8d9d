#pragma once

namespace marbleth {

// Registers the game's scenes and templates with the engine and opens the
// first scene. Called once by each platform's entry point after the platform
// services are installed.
class GameSetup {
 public:
  static void RegisterScenes();
  // RegisterScenes() and the load of the pre-load scene (index 0).
  static void Boot();
};

}  // namespace marbleth
