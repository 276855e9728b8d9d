#pragma once

namespace marbleth {

// Where a clue is shown; picks the row of the clue size table.
enum class EmojiTextType {
  selectLevel,  // a cell of the question picker
  gameplay,     // the question screen
  mainMenu,     // a cell of the level map
};

}  // namespace marbleth
