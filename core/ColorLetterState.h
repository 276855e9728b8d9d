#pragma once

namespace marbleth {

// Stored as its integer value.
enum class ColorLetterState : int { white = 0, yellow = 1, green = 2, disable = 3 };

}  // namespace marbleth
