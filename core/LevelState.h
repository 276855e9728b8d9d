#pragma once

namespace marbleth {

// Stored as its integer value.
enum class LevelState : int { progress = 0, done = 1, locked = 2 };

}  // namespace marbleth
